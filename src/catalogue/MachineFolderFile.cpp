/*
 * Reads a MAME folders file and picks out the machines of one named folder, then marks the rows of
 * a machine table that hold them. RowsInFolder reads the file through IniFileText with a 64 MB
 * limit. NamesInFolder walks the lines while tracking the current section. The resulting
 * lower-cased names are matched against each row's lower-cased machine name.
 */
#include "catalogue/MachineFolderFile.h"

#include "base/QuarvelError.h"
#include "catalogue/IniFileText.h"
#include "text/LinesText.h"
#include "text/TextFunctions.h"

namespace quarvel {

namespace {

const IniFileText::Wording FolderFileWording{"Folder file not loaded: ", "folders file"};

// The viewer settings at the head of a folders file name no machine.
bool IsSettingsSection(QByteArrayView header)
{
    return header.compare("FOLDER_SETTINGS", Qt::CaseInsensitive) == 0;
}

bool IsHeader(QByteArrayView line)
{
    // At least two bytes, so slicing off both brackets never gives a negative length.
    return line.size() >= 2 && line.startsWith('[') && line.endsWith(']');
}

} // namespace

QSet<QByteArray> MachineFolderFile::NamesInFolder(QByteArrayView linesText, QByteArrayView folder)
{
    QSet<QByteArray> names;
    QByteArrayView section;
    ForEachLine(linesText, [&](QByteArrayView line) {
        const QByteArrayView trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(';'))
            return true;
        if (IsHeader(trimmed)) {
            // "[ Best ]" gives the section "Best"; the section stays in force until the next
            // header.
            section = trimmed.sliced(1, trimmed.size() - 2).trimmed();
            return true;
        }
        // Every line of the settings section is skipped, whatever form it has.
        if (IsSettingsSection(section))
            return true;
        const qsizetype equals = trimmed.indexOf('=');
        // A bare line is a machine of the current section's folder, while "pacman=Best" puts
        // pacman in Best under any header. Before the first header the section is empty, so a bare
        // name matches only an empty folder.
        const QByteArrayView name = equals < 0 ? trimmed : trimmed.first(equals).trimmed();
        const QByteArrayView itsFolder = equals < 0 ? section : trimmed.sliced(equals + 1).trimmed();
        if (!name.isEmpty() && itsFolder.compare(folder, Qt::CaseInsensitive) == 0)
            names.insert(name.toByteArray().toLower());
        return true;
    });
    return names;
}

std::vector<bool> MachineFolderFile::RowsInFolder(const QString& path, const QString& folder, const RomTable& roms)
{
    const QByteArray text = IniFileText::Read(path, MaxBytes, FolderFileWording);
    const QSet<QByteArray> names = NamesInFolder(text, folder.toUtf8());
    // An empty set covers both a folder the file lacks and a folder with no names; both are
    // refused.
    if (names.empty()) {
        throw QuarvelError(QLatin1String(FolderFileWording.refusal)
                           + QStringLiteral("\"%1\" has no folder \"%2\".")
                                 .arg(LogSafeText(path, WholeText), LogSafeText(folder, WholeText)));
    }
    std::vector<bool> rows(roms.size());
    for (std::size_t row = 0; row < roms.size(); ++row)
        rows[row] = names.contains(roms.RomFileUtf8(row).toByteArray().toLower());
    return rows;
}

} // namespace quarvel
