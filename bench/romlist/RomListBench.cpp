// Times the Roms List refilter over a whole machine table, every archive present and every
// category checked, against one plain pass over the same table; and times loading a
// 45,000-machine catver.ini against one plain read of the same file.
#include "catalogue/CategoryListFile.h"
#include "catalogue/CategoryTable.h"
#include "catalogue/MachineKnowledge.h"
#include "catalogue/MachineListImport.h"
#include "reporting/EventPump.h"
#include "romlist/RomFilter.h"
#include "support/Options.h"
#include "support/Sinks.h"
#include "text/StringList.h"
#include "text/TextLines.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The number of runs for each refilter and for each catver load. The first-search measure uses 5,
// since each of its runs builds a new RomFilter.
constexpr int RefilterRuns = 25;
constexpr int LoadRuns = 11;
// SyntheticTable makes this many rows. CatverMachines is the number of lines in each section of
// the written catver.ini.
constexpr int SyntheticMachines = 45294; // MAME 0.251's list
constexpr int CatverMachines = 45000;

// The default categories path is joined at compile time from the shared data folder macro.
const char* const Usage =
    "Usage: bench_romlist [--listxml FILE] [--categories FILE]\n"
    "  --listxml FILE     a machine list from 'mame -listxml' (default: a synthetic table of 45,294\n"
    "                     machines shaped like MAME's)\n"
    "  --categories FILE  the category list the machines get their categories from (default: the\n"
    "                     shared category-0.214.ini when present)\n"
    "Prints min / median / max in ms of every refilter (25 runs) and of a 45,000-machine catver.ini\n"
    "load (11 runs), each beside a floor measured in the same run.\n";

using quarvel::bench::NoProgress;

// steady_clock is not moved by wall-clock changes. The difference is counted in fractional
// milliseconds.
double TimeMs(const std::function<void()>& work)
{
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Figures {
    double min, median, max;
};

// Runs work the given number of times, sorts the times and takes the first, middle and last. With
// 25 runs the median is index 12, the true middle; with an even count it takes the upper of the
// two middle values. runs must be positive, or front() on the empty vector is undefined.
Figures Measure(int runs, const std::function<void()>& work)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run)
        times.push_back(TimeMs(work));
    std::sort(times.begin(), times.end());
    return {times.front(), times[times.size() / 2], times.back()};
}

// The ratio compares medians. For example, a median of 3.0 ms over a floor median of 0.5 ms prints
// 6.0x; the floor row against itself prints 1.0x.
void Print(const char* label, const Figures& figures, const Figures& floor)
{
    std::printf("  %-34s min %7.2f  median %7.2f  max %7.2f ms   (%.1fx the floor)\n", label, figures.min,
                figures.median, figures.max, figures.median / floor.median);
}

// Row names are m plus the index in base 36, padded to five characters with '0': index 36 gives
// "m00010". Every tenth row has an empty category; the others cycle through GenreList. When there
// are no genres, every category is empty. The year is 1971 + i % 50, the maker cycles through
// seven, and the last flag is set on every third row.
quarvel::RomTable SyntheticTable(const quarvel::CategoryTable& categories)
{
    static const char* const makers[] = {"Namco", "Capcom", "Konami", "Sega", "Taito", "bootleg", "Data East"};
    const std::vector<quarvel::Genres>& genres = categories.GenreList();
    quarvel::RomTable roms;
    for (int i = 0; i < SyntheticMachines; ++i) {
        roms.Append({QStringLiteral("m%1").arg(i, 5, 36, QLatin1Char('0')),
                     QStringLiteral("Synthetic Game %1 (World, rev %2)").arg(i).arg(i % 7),
                     genres.empty() || i % 10 == 0 ? QString() : genres[std::size_t(i) % genres.size()].Category,
                     QString::number(1971 + i % 50), QString::fromLatin1(makers[i % 7]), i % 3 == 0});
    }
    return roms;
}

// Runs the real import with sinks that show nothing. The MachineKnowledge it fills is dropped;
// only the rows are returned.
quarvel::RomTable ImportedTable(const QString& listXml, const quarvel::CategoryTable& categories)
{
    quarvel::TextLines lines;
    lines.LoadFromFile(listXml);
    quarvel::RomTable roms;
    quarvel::bench::LastLineLog log;
    NoProgress progress;
    quarvel::NoEventPump pump;
    quarvel::MachineKnowledge knowledge;
    quarvel::MachineListImport::Parse(lines, categories, {roms, knowledge}, {log, progress, pump});
    return roms;
}

// roms is taken by value, so SetArchive changes only this copy. Every row gets an archive of 1 <<
// 20 bytes with an empty text, as "every archive present" needs.
void BenchRefilter(quarvel::RomTable roms, const quarvel::StringList& categoryNames)
{
    for (std::size_t row = 0; row < roms.size(); ++row)
        roms.SetArchive(row, 1 << 20, QString());
    // Every kind of machine is shown, so the refilter needs no traits.
    const quarvel::MachineKnowledge knowledge;
    quarvel::RomFilterInputs inputs;
    // One true flag for each category name, so no category hides a row.
    inputs.shownCategories.assign(std::size_t(categoryNames.Count()), true);

    // rows is shared by every measure. The floor clears it each run; Refilter gets it as the last
    // run left it.
    quarvel::RowIndexes rows;
    std::printf("refilter over %zu machines, %lld categories\n", roms.size(),
                static_cast<long long>(categoryNames.Count()));
    // The floor reads every machine's present flag and lists its index: the least a
    // filter over the table can do.
    const Figures floor = Measure(RefilterRuns, [&] {
        rows.clear();
        for (std::size_t row = 0; row < roms.size(); ++row)
            if (roms[row].InDisk())
                rows.push_back(row);
    });
    Print("floor: one pass listing every index", floor, floor);
    // A refilter without a text needs no side table: the first search builds it.
    quarvel::RomFilterInputs firstSearch = inputs;
    // A text of one letter makes the refilter build the side table. Each of the five runs uses a
    // new RomFilter, so every run pays for the build.
    firstSearch.text = QStringLiteral("a");
    Print("first search (builds side table)",
          Measure(5,
                  [&] {
                      quarvel::RomFilter fresh;
                      fresh.Refilter(roms, knowledge, categoryNames, firstSearch, rows);
                  }),
          floor);

    // One filter is kept across the four refilters, so a side table built by the "a" search stays
    // for the labels after it. Each call sets both text and showClones, so no setting carries over
    // from the label before.
    quarvel::RomFilter filter;
    const auto refilter = [&](const char* label, const QString& text, bool clones) {
        inputs.text = text;
        inputs.showClones = clones;
        const Figures figures = Measure(RefilterRuns,
                                        [&] { filter.Refilter(roms, knowledge, categoryNames, inputs, rows); });
        // The count comes from the last of the runs.
        const auto found = rows.size();
        Print(label, figures, floor);
        std::printf("  %-34s %lld rows\n", "", static_cast<long long>(found));
    };
    refilter("empty filter", QString(), false);
    refilter("one letter \"a\"", QStringLiteral("a"), false);
    refilter("matches nothing \"qqzx\"", QStringLiteral("qqzx"), false);
    refilter("clones switch on, empty filter", QString(), true);
}

// Writes CRLF lines in a [Category] section and a [VerAdded] section, one line per machine in
// each. Names are m plus the unpadded base-36 index, unlike SyntheticTable's padded ones. For
// example, i = 77 gives "m25=Maze / Sub 17 * Mature *" (77 % 7 = 0, 77 % 60 = 17, 77 % 11 = 0) and
// "m25=0.77". Returns an empty path when the file cannot be opened.
QString WriteCatver(const QString& folder)
{
    const QString path = folder + QStringLiteral("/catver.ini");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    static const char* const genres[] = {"Maze", "Shooter", "Platform", "Sports", "Driving", "Puzzle", "Fighter"};
    QByteArray text = ";; catver.ini 0.251 / 45000 machines ;;\r\n\r\n[Category]\r\n";
    for (int i = 0; i < CatverMachines; ++i)
        text += QByteArray("m") + QByteArray::number(i, 36) + '=' + genres[i % 7] + " / Sub "
                + QByteArray::number(i % 60) + (i % 11 == 0 ? " * Mature *" : "") + "\r\n";
    text += "\r\n[VerAdded]\r\n";
    for (int i = 0; i < CatverMachines; ++i)
        text += QByteArray("m") + QByteArray::number(i, 36) + "=0." + QByteArray::number(i % 251) + "\r\n";
    file.write(text);
    return path;
}

void BenchCatverLoad()
{
    // The temporary folder, with the file in it, is removed when BenchCatverLoad returns.
    QTemporaryDir folder;
    const QString path = WriteCatver(folder.path());
    if (path.isEmpty()) {
        std::printf("cannot write the catver.ini\n");
        return;
    }
    std::printf("catver.ini load, %d machines, %lld bytes\n", CatverMachines,
                static_cast<long long>(QFile(path).size()));
    // The floor opens the file and reads all of it, then drops the bytes.
    const Figures floor = Measure(LoadRuns, [&] {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            file.readAll();
    });
    Print("floor: one plain read of the file", floor, floor);
    quarvel::CategoryTable table;
    quarvel::StringList names = quarvel::StringList::SortedUnique();
    // The same table and names are handed to every one of the 11 loads.
    Print("load (read, detect, build)", Measure(LoadRuns, [&] { quarvel::CategoryListFile::Load(path, table, names); }),
          floor);
    std::printf("  %-34s %lld categories, %zu machines\n", "", static_cast<long long>(names.Count()),
                table.GenreList().size());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const quarvel::bench::Options options(application.arguments(), Usage);
    if (options.AnswerHelp())
        return 0;
    // Without --listxml the value is empty, which chooses the synthetic table.
    const QString listXml = options.Value(QStringLiteral("--listxml"), QString());
    const QString categoryList = options.Value(QStringLiteral("--categories"),
                                               QStringLiteral(QUARVEL_SHARED_DATA_DIR "/category-0.214.ini"));

    quarvel::CategoryTable categories;
    quarvel::StringList names = quarvel::StringList::SortedUnique();
    // A failed load throws. The error is printed and the run goes on with empty categories and
    // names, so SyntheticTable leaves every category empty.
    try {
        quarvel::CategoryListFile::Load(categoryList, categories, names);
    } catch (const std::exception& error) {
        std::printf("no categories (%s): every machine under -Missing Category-\n", error.what());
    }
    const bool imported = !listXml.isEmpty();
    std::printf("machines: %s\n", imported ? qPrintable(listXml) : "synthetic");
    // The table is built before the call and moved into BenchRefilter's by-value parameter.
    BenchRefilter(imported ? ImportedTable(listXml, categories) : SyntheticTable(categories), names);
    BenchCatverLoad();
    return 0;
}
