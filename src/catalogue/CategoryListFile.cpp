/*
 * Reads a user's category list, tells its format from its content, and builds a CategoryTable and
 * name list from it; it can also build them from the compressed built-in list. Load reads the file
 * through IniFileText and asks DetectFormat for the format. It then builds into fresh copies and
 * swaps them in only once the build is done. LoadLogged and BuildBuiltIn time their work with a
 * Stopwatch and add one log line.
 */
#include "catalogue/CategoryListFile.h"

#include "base/QuarvelError.h"
#include "base/Stopwatch.h"
#include "catalogue/CategoryTable.h"
#include "catalogue/IniFileText.h"
#include "files/Paths.h"
#include "reporting/LogSink.h"
#include "text/LinesText.h"
#include "text/StringList.h"
#include "text/TextFunctions.h"
#include "text/TextLines.h"

#include <QFile>

#include <algorithm>

namespace quarvel {

namespace {

enum class Section { None, FolderLayout, Category, Other };

const IniFileText::Wording CategoryListWording{"Category list not loaded: ", "category list"};

QuarvelError Refusal(const QString& reason)
{
    return QuarvelError(QLatin1String(CategoryListWording.refusal) + reason);
}

// Lines under a folder-layout header never decide the format, because DetectFormat only weighs
// lines in Category and Other sections.
Section SectionOf(QByteArrayView header)
{
    if (header == "[FOLDER_SETTINGS]" || header == "[ROOT_FOLDER]")
        return Section::FolderLayout;
    if (CategoryTable::IsCatverCategoryHeader(header))
        return Section::Category;
    return Section::Other;
}

bool IsMachineNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool LooksLikeMachineName(QByteArrayView line)
{
    return std::all_of(line.begin(), line.end(), IsMachineNameChar);
}

bool IsCatverEntry(QByteArrayView line)
{
    // equals > 0 rejects a line that starts with '='. An empty value, as in "pacman=", makes no
    // entry either.
    const qsizetype equals = line.indexOf('=');
    return equals > 0 && !line.sliced(equals + 1).trimmed().isEmpty();
}

} // namespace

std::optional<CategoryListFormat> CategoryListFile::DetectFormat(QByteArrayView linesText)
{
    std::optional<CategoryListFormat> format;
    Section section = Section::None;
    ForEachLine(linesText, [&](QByteArrayView line) {
        const QByteArrayView trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(';'))
            return true;
        if (CategoryTable::IsSectionHeader(trimmed)) {
            section = SectionOf(trimmed);
            return true;
        }
        // Example: "[Category]" followed by "pacman=Maze / Collect" decides Catver. A bare
        // "pacman" under either kind of section decides Sections.
        if (section == Section::Category && IsCatverEntry(trimmed))
            format = CategoryListFormat::Catver;
        else if ((section == Section::Category || section == Section::Other) && LooksLikeMachineName(trimmed))
            format = CategoryListFormat::Sections;
        // Returning false once a format is set ends the walk, so only the first deciding line
        // counts.
        return !format;
    });
    return format;
}

CategoryListSummary CategoryListFile::Load(const QString& path, CategoryTable& table, StringList& names)
{
    const QByteArray text = IniFileText::Read(path, MaxBytes, CategoryListWording);
    const std::optional<CategoryListFormat> format = DetectFormat(text);
    if (!format)
        throw Refusal(QuotedPath(path) + QStringLiteral(" is neither a catver.ini nor a sectioned category list."));

    CategoryTable newTable;
    // Building into a copy of names and a new table means a throw partway through leaves the
    // caller's objects as they were. The moves below happen only after a full build.
    StringList newNames = names;
    if (*format == CategoryListFormat::Catver)
        newTable.BuildFromCatver(text, newNames);
    else
        newTable.BuildFromSections(text, newNames);

    table = std::move(newTable);
    names = std::move(newNames);
    // machines counts every name in names, including any that names already held before this load.
    return {*format, names.Count(), qsizetype(table.GenreList().size())};
}

void CategoryListFile::LoadLogged(const QString& path, CategoryTable& table, StringList& names, LogSink& log)
{
    // The time logged covers reading, detecting and building.
    const Stopwatch stopwatch;
    const CategoryListSummary summary = Load(path, table, names);
    log.AppendLine(LoadedLine(path, summary, stopwatch.ElapsedMs()));
}

void CategoryListFile::BuildBuiltIn(const QByteArray& compressedList, CategoryTable& table, StringList& names,
                                    LogSink& log)
{
    const Stopwatch stopwatch;
    // Unlike Load, this builds straight into the caller's table and names.
    table.Build(compressedList, names);
    log.AppendLine(QStringLiteral("Categories parsed [%1 ms]").arg(stopwatch.ElapsedMs()));
}

QString CategoryListFile::LoadedLine(const QString& path, const CategoryListSummary& summary, std::int64_t elapsedMs)
{
    return QStringLiteral("Category list %1 loaded: %2 categories, %3 machines [%4 ms]")
        .arg(QuotedPath(path))
        .arg(summary.categories)
        .arg(summary.machines)
        .arg(elapsedMs);
}

} // namespace quarvel
