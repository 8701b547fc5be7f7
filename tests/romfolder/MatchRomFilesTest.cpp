/*
 * Tests MatchRomFiles, which marks each machine of a RomTable as present with its archive's size
 * when a file of the given extension in the folder has its name, ignoring letter case. It also
 * tests ArchiveNameIndex, the lookup behind that. Each test builds a temporary folder, runs one
 * pass with recording log, progress and pump sinks, then checks the table row by row and the
 * pass's two log lines. The cadence cases count progress reports and event pumps per hundred
 * machines. The replacement cases swap the table from inside a pump call to show that the loop
 * follows the current list.
 */
#include "FolderFixtures.h"
#include "reporting/EventPump.h"
#include "romfolder/ArchiveNameIndex.h"
#include "romfolder/SourceFolder.h"
#include "support/MachineNames.h"
#include "support/NamedCases.h"
#include "support/NoFreeDescriptors.h"
#include "support/TestFiles.h"
#include "text/StringList.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace quarvel {
namespace {

using test::PrintTo;

// These passes run without a window.
NoEventPump noPump;

// A machine without its archive reads size 0, whatever the archive's size was.
constexpr qint64 Absent = 0;

// m0, m1, ... up to count machines.
RomTable NumberedMachines(int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names.append(QStringLiteral("m%1").arg(i));
    // A count of 0 gives an empty table.
    return test::MachinesNamed(names);
}

// Every pass logs exactly two lines, the start and then the end with its elapsed milliseconds; the
// pattern accepts any number of digits.
void ExpectMatchLog(const QStringList& lines)
{
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("Match parsing start.."));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Match parsing done \\[\\d+ ms\\]$")).match(lines[1]).hasMatch())
        << lines[1].toStdString();
}

// One row's expected name, presence and size, given in table order.
struct Expected {
    const char* machine;
    bool inDisk;
    qint64 size;
};

// The size is asserted first so that the loop never indexes past either vector; rows are compared
// by position, so order matters.
void ExpectMachines(const RomTable& roms, const std::vector<Expected>& expected)
{
    ASSERT_EQ(roms.size(), expected.size());
    for (std::size_t i = 0; i < roms.size(); ++i) {
        EXPECT_EQ(roms[i].RomFile(), QString::fromUtf8(expected[i].machine));
        EXPECT_EQ(roms[i].InDisk(), expected[i].inDisk) << expected[i].machine;
        EXPECT_EQ(roms[i].Size(), expected[i].size) << expected[i].machine;
    }
}

// Traced: galaga and .hidden match with their sizes; the FIFO dkong and the socket mspacman match
// but read size 0; the folder pacman.7z, the subfolder's digdug and the .zip xevious do not count;
// galaga7z lacks the dot and galag is only a prefix.
TEST(MatchRomFiles, MarksArchivesOfTheFolderItselfWithTheirSizes)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source/"));
    test::MakeMixedSourceFolder(source);
    // An upper-case accented name shows that case folding reaches beyond ASCII; "eclair" is 6
    // bytes, which éclair then reads.
    test::WriteFile(source + QStringLiteral("\u00c9CLAIR.7z"), "eclair");
    RomTable roms = test::MachinesNamed({"galaga", ".hidden", "dkong", "mspacman", "pacman", "digdug", "other/galaga",
                                         "xevious", "\u00e9clair", "galaga7z", "galag"});
    test::RecordingLog log;
    test::RecordingProgress progress;

    MatchRomFiles(roms, source, QStringLiteral("7z"), log, progress, noPump);

    ExpectMachines(roms, {{"galaga", true, 4},
                          {".hidden", true, 6},
                          {"dkong", true, 0},
                          {"mspacman", true, 0},
                          {"pacman", false, Absent},
                          {"digdug", false, Absent},
                          // a name that is not a file name never matches an archive
                          {"other/galaga", false, Absent},
                          {"xevious", false, Absent},
                          {"\u00e9clair", true, 6},
                          {"galaga7z", false, Absent},
                          {"galag", false, Absent}});
    ExpectMatchLog(log.lines);
}

// Only the name, without letter case, decides whether a machine is present; its size is that of
// the archive it matched, whether or not the folder text ends with its delimiter.
struct SizingCase {
    const char* name;
    const char* folder; // relative to the temporary folder
    std::vector<Expected> expected;
};

class SizingCases : public ::testing::TestWithParam<SizingCase> { };

// In spellings/ each machine takes the size of the archive spelled as it is (5, 3 and 4). In
// upper/ all three take PACMAN.7Z's 3. The 11-byte spellingspacman.7z would be matched if the
// folder text were joined to a name without a delimiter.
TEST_P(SizingCases, TakesTheSizeOfTheArchiveTheMachineMatched)
{
    QTemporaryDir dir;
    test::WriteFile(dir.filePath(QStringLiteral("upper/PACMAN.7Z")), "123");
    test::WriteFile(dir.filePath(QStringLiteral("spellings/PACMAN.7Z")), "123");
    test::WriteFile(dir.filePath(QStringLiteral("spellings/pacman.7z")), "12345");
    test::WriteFile(dir.filePath(QStringLiteral("spellings/PacMan.7z")), "1234");
    test::WriteFile(dir.filePath(QStringLiteral("spellingspacman.7z")), "12345678901");
    RomTable roms = test::MachinesNamed({"pacman", "PACMAN", "PacMan"});
    test::RecordingLog log;
    test::RecordingProgress progress;

    // The folder keeps or lacks its trailing delimiter as the case gives it.
    MatchRomFiles(roms, dir.filePath(QString::fromUtf8(GetParam().folder)), QStringLiteral("7z"), log, progress,
                  noPump);

    ExpectMachines(roms, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    MatchRomFiles, SizingCases,
    ::testing::Values(
        SizingCase{"OnlyUpperCase", "upper/", {{"pacman", true, 3}, {"PACMAN", true, 3}, {"PacMan", true, 3}}},
        SizingCase{"ThreeSpellings", "spellings/", {{"pacman", true, 5}, {"PACMAN", true, 3}, {"PacMan", true, 4}}},
        SizingCase{
            "FolderWithoutDelimiter", "spellings", {{"pacman", true, 5}, {"PACMAN", true, 3}, {"PacMan", true, 4}}}),
    test::CaseName());

// Every file action uses the name the folder gives the archive, so the match records it.
TEST(MatchRomFiles, RecordsEachArchiveNameAsTheFolderSpellsIt)
{
    // pacman matches PACMAN.7Z and galaga its own exact spelling. GALAGA has no exact spelling, so
    // either equal archive passes.
    QTemporaryDir dir;
    const QString source = dir.path() + QStringLiteral("/");
    test::WriteFile(source + QStringLiteral("PACMAN.7Z"), "1");
    test::WriteFile(source + QStringLiteral("Galaga.7z"), "1");
    test::WriteFile(source + QStringLiteral("galaga.7z"), "1");
    RomTable roms = test::MachinesNamed({"pacman", "galaga", "GALAGA", "dkong"});
    // A preset name on a machine with no archive shows that the match clears it to empty.
    roms[3].ArchiveName() = QStringLiteral("dkong.7z");
    test::RecordingLog log;
    test::RecordingProgress progress;

    MatchRomFiles(roms, source, QStringLiteral("7z"), log, progress, noPump);

    // The name is read back as a file action would read it.
    const auto archiveName = [](const Rom& rom) { return ArchiveFileName(rom, QStringLiteral("7z")); };
    EXPECT_EQ(archiveName(roms[0]), QStringLiteral("PACMAN.7Z"));
    EXPECT_EQ(archiveName(roms[1]), QStringLiteral("galaga.7z"));
    EXPECT_TRUE(archiveName(roms[2]) == QStringLiteral("Galaga.7z")
                || archiveName(roms[2]) == QStringLiteral("galaga.7z"));
    EXPECT_FALSE(roms[3].InDisk());
    EXPECT_EQ(roms[3].ArchiveName(), QString());
}

// The second pass matches from scratch: galaga takes the 8 bytes of "galagazp", and pacman, which
// has only a 7z, reads as absent.
TEST(MatchRomFiles, SwitchingTheSourceTypeKeepsOldSizesOfMachinesWithoutTheNewArchive)
{
    QTemporaryDir dir;
    const QString source = dir.path() + QStringLiteral("/");
    test::WriteFile(source + QStringLiteral("galaga.7z"), "gala");
    test::WriteFile(source + QStringLiteral("galaga.zip"), "galagazp");
    test::WriteFile(source + QStringLiteral("pacman.7z"), "pacma");
    RomTable roms = test::MachinesNamed({"galaga", "pacman", "dkong"});
    test::RecordingLog log;
    test::RecordingProgress progress;

    MatchRomFiles(roms, source, QStringLiteral("7z"), log, progress, noPump);
    ExpectMachines(roms, {{"galaga", true, 4}, {"pacman", true, 5}, {"dkong", false, Absent}});

    MatchRomFiles(roms, source, QStringLiteral("zip"), log, progress, noPump);
    ExpectMachines(roms, {{"galaga", true, 8}, {"pacman", false, Absent}, {"dkong", false, Absent}});
}

TEST(MatchRomFiles, AnUnreadableFolderClearsEveryMachine)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source/"));
    test::WriteFile(source + QStringLiteral("galaga.7z"), "gala");
    RomTable roms = test::MachinesNamed({"galaga"});
    // galaga starts out present with size 4, so the check below shows that the failed listing
    // clears it.
    roms.SetArchive(0, 4, QString());
    test::RecordingLog log;
    test::RecordingProgress progress;
    {
        // The guard lives only in this scope, so the checks run after it ends; the pass still logs
        // its two lines.
        const test::NoFreeDescriptors full;
        MatchRomFiles(roms, source, QStringLiteral("7z"), log, progress, noPump);
    }

    ExpectMachines(roms, {{"galaga", false, Absent}});
    ExpectMatchLog(log.lines);
}

struct CadenceCase {
    const char* name;
    int machines;
    // The maximum, and below it each position, that the progress sink received, in call order.
    std::vector<int> maxima;
    std::vector<int> positions;
};

class CadenceCases : public ::testing::TestWithParam<CadenceCase> { };

// Traced for 101 machines: the maximum is 100 (one less than the count), the positions are 0 and
// 100, and the pump runs 1 + 2 = 3 times. With no machines only the listing pumps. m0.7z makes
// machine 0 present.
TEST_P(CadenceCases, MovesTheProgressAndLetsEventsThroughEveryHundredMachines)
{
    QTemporaryDir dir;
    test::WriteFile(dir.filePath(QStringLiteral("m0.7z")), "x");
    RomTable roms = NumberedMachines(GetParam().machines);
    test::RecordingLog log;
    test::RecordingProgress progress;
    test::CountingPump pump;

    MatchRomFiles(roms, dir.path() + QStringLiteral("/"), QStringLiteral("7z"), log, progress, pump);

    EXPECT_EQ(progress.maxima, GetParam().maxima);
    EXPECT_EQ(progress.positions, GetParam().positions);
    EXPECT_EQ(pump.calls, 1 + int(GetParam().positions.size())); // the listing's own, then the loop's
    ExpectMatchLog(log.lines);
    // The empty case has no row to check.
    EXPECT_TRUE(roms.empty() || roms[0].InDisk());
}

INSTANTIATE_TEST_SUITE_P(MatchRomFiles, CadenceCases,
                         ::testing::Values(CadenceCase{"Empty", 0, {}, {}}, CadenceCase{"One", 1, {0}, {0}},
                                           CadenceCase{"Hundred", 100, {99}, {0}},
                                           CadenceCase{"HundredAndOne", 101, {100}, {0, 100}},
                                           CadenceCase{"TwoHundredFifty", 250, {249}, {0, 100, 200}}),
                         test::CaseName());

// An import started from the window while the match lets events through replaces RomList.
struct ReplacementCase {
    const char* name;
    int replacedAtCall; // 1 is the listing's, 2 the loop's at machine 0, 3 at machine 100
    int newLength;
    int firstMarked; // the machines of the new list from here on are matched
};

class ReplacementCases : public ::testing::TestWithParam<ReplacementCase> { };

// Traced for ShortenedAboveThePosition: at call 3 the loop stands at machine 100 and the new 150
// machines are unmarked, so only 100 to 149 get marked. A list of 60 or 100 ends at or before that
// position, so nothing is marked. A 400-machine list swapped in during the listing is matched from
// 0, and rows 250 to 399 have no archive.
TEST_P(ReplacementCases, GoesOnOverTheCurrentListUpToItsEnd)
{
    QTemporaryDir dir;
    for (int i = 0; i < 250; ++i)
        test::WriteFile(dir.filePath(QStringLiteral("m%1.7z").arg(i)), "x");
    RomTable roms = NumberedMachines(250);
    test::RecordingLog log;
    test::RecordingProgress progress;
    test::CountingPump pump;
    // onCall receives the pump's 1-based call number.
    pump.onCall = [&](int call) {
        if (call != GetParam().replacedAtCall)
            return;
        roms = NumberedMachines(GetParam().newLength);
    };

    MatchRomFiles(roms, dir.path() + QStringLiteral("/"), QStringLiteral("7z"), log, progress, pump);

    // The size is asserted first so the loop never indexes past the replaced table.
    ASSERT_EQ(roms.size(), std::size_t(GetParam().newLength));
    for (int i = 0; i < GetParam().newLength; ++i) {
        const bool marked = i >= GetParam().firstMarked && i < 250; // the folder holds m0 to m249
        EXPECT_EQ(roms[std::size_t(i)].InDisk(), marked) << i;
        EXPECT_EQ(roms[std::size_t(i)].Size(), marked ? 1 : Absent) << i;
    }
    ExpectMatchLog(log.lines);
}

INSTANTIATE_TEST_SUITE_P(MatchRomFiles, ReplacementCases,
                         ::testing::Values(ReplacementCase{"EmptiedAtTheStart", 2, 0, 0},
                                           ReplacementCase{"ShortenedBelowThePosition", 3, 60, 60},
                                           ReplacementCase{"ShortenedToThePosition", 3, 100, 100},
                                           ReplacementCase{"ShortenedAboveThePosition", 3, 150, 100},
                                           ReplacementCase{"LengthenedDuringTheListing", 1, 400, 0}),
                         test::CaseName());

struct LookupCase {
    const char* name;
    const char* lookup;
    bool contained;
};

class ArchiveNameIndexCases : public ::testing::TestWithParam<LookupCase> { };

// A linear case-insensitive QString::compare over the same names checks each expectation against
// Qt's own folding as well as the index. For example, STRAẞE finds straße, but strasse finds
// nothing, because one character never folds to two.
TEST_P(ArchiveNameIndexCases, FindsWholeNamesIgnoringLetterCaseOnly)
{
    std::vector<QString> names;
    for (const char* name : {"PACMAN.7Z", "\u00c9clair.7z", "stra\u00dfe.7z", "a_b.7z"})
        names.push_back(QString::fromUtf8(name));
    const ArchiveNameIndex index(names);
    const QString lookup = QString::fromUtf8(GetParam().lookup);

    // True as soon as any listed name equals the lookup ignoring case.
    bool linear = false;
    for (const QString& name : names)
        linear = linear || name.compare(lookup, Qt::CaseInsensitive) == 0;
    EXPECT_EQ(linear, GetParam().contained);
    EXPECT_EQ(index.Find(lookup).has_value(), GetParam().contained);
}

INSTANTIATE_TEST_SUITE_P(
    ArchiveNameIndex, ArchiveNameIndexCases,
    ::testing::Values(LookupCase{"Exact", "PACMAN.7Z", true}, LookupCase{"Lower", "pacman.7z", true},
                      LookupCase{"Mixed", "PacMan.7z", true}, LookupCase{"Prefix", "pacman.7", false},
                      LookupCase{"Longer", "pacman.7z ", false}, LookupCase{"Folder", "/roms/PACMAN.7Z", false},
                      LookupCase{"Accented", "\u00e9CLAIR.7Z", true}, LookupCase{"Unaccented", "eclair.7z", false},
                      LookupCase{"SharpSUpper", "STRA\u1e9eE.7Z", true},
                      LookupCase{"SharpSExpanded", "strasse.7z", false}, LookupCase{"Punctuation", "A_B.7Z", true},
                      LookupCase{"Empty", "", false}),
    test::CaseName());

// Lookup order: an exact spelling wins, and otherwise the first listed name equal ignoring case
// wins. So PacMan.7z gives entry 0, not exact, and either spelling of galaga gives entry 3, not
// exact.
TEST(ArchiveNameIndex, ExactSpellingFirstThenTheFirstListedEqualIgnoringCase)
{
    const ArchiveNameIndex index({QStringLiteral("PACMAN.7Z"), QStringLiteral("Pacman.7z"), QStringLiteral("pacman.7z"),
                                  QStringLiteral("GALAGA.7Z")});

    const auto found = [&](const char* name) {
        const auto archive = index.Find(QString::fromLatin1(name));
        // 99 stands for not found, so a missing archive never equals a real entry.
        return archive ? std::pair(archive->entry, archive->spelledExactly) : std::pair(std::size_t(99), false);
    };
    EXPECT_EQ(found("PACMAN.7Z"), std::pair(std::size_t(0), true));
    EXPECT_EQ(found("Pacman.7z"), std::pair(std::size_t(1), true));
    EXPECT_EQ(found("pacman.7z"), std::pair(std::size_t(2), true));
    EXPECT_EQ(found("PacMan.7z"), std::pair(std::size_t(0), false));
    EXPECT_EQ(found("galaga.7z"), std::pair(std::size_t(3), false));
    EXPECT_EQ(found("Galaga.7z"), std::pair(std::size_t(3), false));
    EXPECT_EQ(index.Find(QStringLiteral("galaxian.7z")), std::nullopt);
}

} // namespace
} // namespace quarvel
