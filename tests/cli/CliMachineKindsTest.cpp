/*
 * Checks how the program sorts machines into kinds, driver states and folder-file sections, and
 * what the needs command reports as missing. WriteKindsCollection lays down a list, four archives
 * and two folder files that every test here reads. Machines reduces TSV output to its first
 * column, so selections compare as plain name lists. Refusal cases expect status 2 and one
 * prefixed stderr line. The last test runs an installed MAME, counts kinds and driver states
 * straight from its XML with CountInText, and compares them with CountInJsonLines over the
 * program's JSON output.
 */
#include "cli/CliProcess.h"
#include "support/MachineKindsList.h"
#include "support/NamedCases.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace quarvel {
namespace {

using test::PrintTo;

// Every test here depends on this layout. Only neogeo, mslugb, flipper and galaga get archives, so
// mslug and namco51 are absent. best.ini uses bracketed section headers with one name per line,
// including a settings section and an empty root section. players.ini uses name=value entries,
// with a comment line and spaces around one equals sign.
void WriteKindsCollection(const QString& folder)
{
    const QDir dir(folder);
    test::WriteFile(dir.filePath(QStringLiteral("list.xml")), test::MachineKindsList);
    // Each archive holds the four bytes "data"; these tests look only at which archives exist.
    for (const char* name : {"neogeo", "mslugb", "flipper", "galaga"})
        test::WriteFile(dir.filePath(QStringLiteral("roms/%1.7z").arg(QLatin1String(name))), "data");
    // MSLUG is written in capitals, and AFolderOfASectionedFileIgnoringCase still expects it to
    // select mslug.
    test::WriteFile(dir.filePath(QStringLiteral("best.ini")),
                    "[FOLDER_SETTINGS]\nRootFolderIcon mame\n\n[ROOT_FOLDER]\n\n[Best]\nMSLUG\nmslugb\ngalaga\n\n"
                    "[Worst]\nflipper\n");
    // A --section of this file matches the value 2P sim, not the machine names, as
    // AFolderOfNameValueEntries shows.
    test::WriteFile(dir.filePath(QStringLiteral("players.ini")),
                    "[NPlayers]\n; how many play at once\nmslug=2P sim\nmslugb = 2P sim\ngalaga=1P\n");
}

// No --categories here, so these runs use the built-in categories.
const QStringList Collection{"--list", "list.xml", "--source", "roms"};

// The first column of every row after the header.
QStringList Machines(const QByteArray& tsv)
{
    QStringList machines;
    const QList<QByteArray> lines = tsv.split('\n');
    // Index 1 skips the header. The empty check drops the empty piece that splitting leaves after
    // the final newline.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (!lines[i].isEmpty())
            machines.append(QString::fromUtf8(lines[i].split('\t').first()));
    }
    return machines;
}

// A selection case: options added after the list and source, and the machine names expected in
// list order.
struct SelectionCase {
    const char* name;
    QStringList options;
    QStringList machines;
};

class CliMachineSelection : public ::testing::TestWithParam<SelectionCase> { };

// Status is asserted before the names are compared, so a refused run stops here instead of also
// reporting an empty list.
TEST_P(CliMachineSelection, ListsExactlyTheseMachines)
{
    QTemporaryDir folder;
    WriteKindsCollection(folder.path());
    const test::CliResult result = test::RunCli(folder.path(), QStringList{"list"} + Collection + GetParam().options);
    EXPECT_EQ(result.err, QByteArray());
    ASSERT_EQ(result.status, 0);
    EXPECT_EQ(Machines(result.out), GetParam().machines);
}

// The games are mslug, mslugb and galaga, being neither BIOS, device nor mechanical. galaga's
// driver is preliminary, so --working keeps only mslug and mslugb, and --present then drops mslug,
// which has no archive. Repeated --kind options add up rather than narrow. Best gives mslug,
// mslugb and galaga, and 2P sim gives mslug and mslugb; with --working and --present as well, only
// mslugb is left.
INSTANTIATE_TEST_SUITE_P(
    Cli, CliMachineSelection,
    ::testing::Values(
        SelectionCase{"GamesAreRunnableAndNoneOfTheOthers", {"--kind", "game"}, {"mslug", "mslugb", "galaga"}},
        SelectionCase{"KindsAddUp", {"--kind", "bios", "--kind", "device"}, {"neogeo", "namco51"}},
        SelectionCase{"Mechanical", {"--kind", "mechanical"}, {"flipper"}},
        SelectionCase{"WorkingGamesRateGoodOrImperfect", {"--working"}, {"mslug", "mslugb"}},
        SelectionCase{"WorkingPresentGames", {"--kind", "game", "--working", "--present"}, {"mslugb"}},
        SelectionCase{"AFolderOfASectionedFileIgnoringCase",
                      {"--folder-file", "best.ini", "--section", "best"},
                      {"mslug", "mslugb", "galaga"}},
        SelectionCase{
            "AFolderOfNameValueEntries", {"--folder-file", "players.ini", "--section", "2P sim"}, {"mslug", "mslugb"}},
        SelectionCase{"EveryFolderAtOnce",
                      {"--folder-file", "best.ini", "--section", "Best", "--folder-file", "players.ini", "--section",
                       "2P sim", "--working", "--present"},
                      {"mslugb"}}),
    test::CaseName());

// A needs case: extra options and the exact stdout expected.
struct NeedsCase {
    const char* name;
    QStringList options;
    QByteArray out;
};

class CliNeeds : public ::testing::TestWithParam<NeedsCase> { };

// The clone lacks its parent (the BIOS it reaches through it is there); the game lacks its
// device; the BIOS and the mechanical machine need nothing.
TEST_P(CliNeeds, PrintsEveryPresentMachineThatLacksAnArchive)
{
    QTemporaryDir folder;
    WriteKindsCollection(folder.path());
    const test::CliResult result = test::RunCli(folder.path(), QStringList{"needs"} + Collection + GetParam().options);
    EXPECT_EQ(result.err, QByteArray());
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, GetParam().out);
}

// Each row names a present machine and the archives it lacks. With --working, galaga, whose driver
// is preliminary, drops out, so needs applies the same filters as list.
INSTANTIATE_TEST_SUITE_P(
    Cli, CliNeeds,
    ::testing::Values(NeedsCase{"AsTsv", {}, "Rom\tMissing\nmslugb\tmslug.7z\ngalaga\tnamco51.7z\n"},
                      NeedsCase{"AsJsonLines",
                                {"--format", "json"},
                                "{\"Rom\":\"mslugb\",\"Missing\":[\"mslug.7z\"]}\n"
                                "{\"Rom\":\"galaga\",\"Missing\":[\"namco51.7z\"]}\n"},
                      NeedsCase{"AfterTheFilters", {"--working"}, "Rom\tMissing\nmslugb\tmslug.7z\n"}),
    test::CaseName());

// Only the tail of the JSON line is checked: galaga's preliminary driver with Working 0, its
// namco51 device and HasRoms 1.
TEST(CliMachineTraits, JsonLinesCarryWhatTheListSaysOfTheMachine)
{
    QTemporaryDir folder;
    WriteKindsCollection(folder.path());
    const test::CliResult result = test::RunCli(
        folder.path(), QStringList{"list", "--format", "json", "--filter", "galaga"} + Collection);
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.endsWith(",\"Kinds\":[\"game\"],\"Runnable\":1,\"Working\":0,\"Driver\":\"preliminary\","
                                    "\"CloneOf\":\"\",\"RomOf\":\"\",\"SampleOf\":\"\",\"Devices\":[\"namco51\"],"
                                    "\"HasRoms\":1,\"Players\":0,\"Orientation\":\"\"}\n"))
        << result.out.toStdString();
}

// A refusal: options added after the list and source, and the message expected after the program's
// prefix.
struct RefusalCase {
    const char* name;
    QStringList options;
    QByteArray err;
};

class CliMachineSelectionRefusal : public ::testing::TestWithParam<RefusalCase> { };

TEST_P(CliMachineSelectionRefusal, EndsWithOneClearLine)
{
    QTemporaryDir folder;
    WriteKindsCollection(folder.path());
    const test::CliResult result = test::RunCli(folder.path(), QStringList{"list"} + Collection + GetParam().options);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "quarvel-cli: " + GetParam().err + "\n");
    EXPECT_EQ(result.out, QByteArray());
}

// Each --folder-file needs a --section. A section the file lacks and a missing file are both
// refused, and FOLDER_SETTINGS is not accepted as a folder even though best.ini has that header.
INSTANTIATE_TEST_SUITE_P(
    Cli, CliMachineSelectionRefusal,
    ::testing::Values(
        RefusalCase{"UnknownKind", {"--kind", "arcade"}, "--kind must be game|bios|device|mechanical, not \"arcade\""},
        RefusalCase{"FolderFileWithoutSection",
                    {"--folder-file", "best.ini"},
                    "every --folder-file needs its --section, and every --section its --folder-file"},
        RefusalCase{"FolderTheFileLacks",
                    {"--folder-file", "best.ini", "--section", "Average"},
                    "Folder file not loaded: \"best.ini\" has no folder \"Average\"."},
        RefusalCase{"MissingFolderFile",
                    {"--folder-file", "gone.ini", "--section", "Best"},
                    "Folder file not loaded: Cannot open file \"gone.ini\". No such file or directory"},
        RefusalCase{"SettingsAreNoFolder",
                    {"--folder-file", "best.ini", "--section", "FOLDER_SETTINGS"},
                    "Folder file not loaded: \"best.ini\" has no folder \"FOLDER_SETTINGS\"."}),
    test::CaseName());

// A line break in the file's name would split the refusal's line in two.
TEST(CliFolderFileRefusal, ShowsControlCharactersInTheFilesName)
{
    QTemporaryDir folder;
    WriteKindsCollection(folder.path());
    // A copy of best.ini under a name with a line break, so the refusal has to print that name;
    // the section Average does not exist, which forces the refusal.
    ASSERT_TRUE(
        QFile::copy(folder.filePath(QStringLiteral("best.ini")), folder.filePath(QStringLiteral("best\n.ini"))));
    const test::CliResult result = test::RunCli(
        folder.path(),
        QStringList{"list"} + Collection + QStringList{"--folder-file", "best\n.ini", "--section", "Average"});
    EXPECT_EQ(result.status, 2);
    // The line break appears as the text \x0a, keeping the message on one line.
    EXPECT_EQ(result.err, "quarvel-cli: Folder file not loaded: \"best\\x0a.ini\" has no folder \"Average\".\n");
}

// Counts of each kind and driver status read from the list's text with no help from the
// program: the attributes of each machine's start tag, and its driver element's status.
struct ListCounts {
    // Machines per kind name; a machine marked with several kind attributes counts under each of
    // them.
    std::map<QByteArray, int> kinds;
    // Machines per driver status text; a machine with no driver element counts under the empty
    // status.
    std::map<QByteArray, int> statuses;
    // Games whose driver status is good or imperfect.
    int workingGames = 0;
};

// Looks for a space, then attribute="value", in the start tag, e.g. ' isbios="yes"'. The leading
// space stops a longer attribute name that ends in the same text from matching.
bool Marked(const QByteArray& startTag, const char* attribute, const char* value)
{
    return startTag.contains(QByteArray(" ") + attribute + "=\"" + value + "\"");
}

// Splitting on '<' puts each element's tag name at the start of a piece. A piece starting with
// "machine " opens a machine, and one starting with "driver " carries a status. A machine is
// counted only when the next one starts or the text ends, using the last status seen since its
// start tag.
ListCounts CountInText(const QByteArray& list)
{
    ListCounts counts;
    const QList<QByteArray> machines = list.split('<');
    QByteArray startTag;
    // Reads startTag by reference, so it must run before startTag is replaced with the next
    // machine's tag. A machine is a game only when it has none of the other three marks and is not
    // runnable="no".
    const auto close = [&](const QByteArray& status) {
        const bool bios = Marked(startTag, "isbios", "yes");
        const bool device = Marked(startTag, "isdevice", "yes");
        const bool mechanical = Marked(startTag, "ismechanical", "yes");
        const bool game = !bios && !device && !mechanical && !Marked(startTag, "runnable", "no");
        for (const auto& [kind, holds] : {std::pair{"bios", bios}, std::pair{"device", device},
                                          std::pair{"mechanical", mechanical}, std::pair{"game", game}})
            counts.kinds[kind] += holds ? 1 : 0;
        ++counts.statuses[status];
        counts.workingGames += game && (status == "good" || status == "imperfect") ? 1 : 0;
    };
    QByteArray status;
    for (const QByteArray& element : machines) {
        if (element.startsWith("machine ")) {
            if (!startTag.isEmpty())
                close(status);
            startTag = element.left(element.indexOf('>'));
            // Clearing stops a machine without a driver element from taking the previous machine's
            // status.
            status.clear();
        } else if (element.startsWith("driver ")) {
            // 8 is the length of status=", so at points to the first character of the value.
            const qsizetype at = element.indexOf("status=\"") + 8;
            status = element.mid(at, element.indexOf('"', at) - at);
        }
    }
    // Counts the last machine, which no later start tag closes; a text with no machine counts
    // nothing.
    if (!startTag.isEmpty())
        close(status);
    return counts;
}

// Counts substrings across all lines instead of parsing JSON. A kind counts where it ends a
// bracketed array, as in "Kinds":["game"]. A status counts where it is the whole Driver value, and
// each "Working":1 counts one working game.
ListCounts CountInJsonLines(const QByteArray& lines)
{
    ListCounts counts;
    for (const char* kind : {"bios", "device", "mechanical", "game"})
        counts.kinds[kind] = int(lines.count("\"" + QByteArray(kind) + "\"]"));
    for (const char* status : {"good", "imperfect", "preliminary", ""})
        counts.statuses[status] = int(lines.count(",\"Driver\":\"" + QByteArray(status) + "\","));
    counts.workingGames = int(lines.count("\"Working\":1"));
    return counts;
}

// Writes five archives, has the emulator write its full XML list to a file with no time limit,
// then checks three runs against that file.
TEST(CliRealMame, SortsTheEmulatorsMachinesIntoKindsAndTellsWhatPresentOnesLack)
{
    const QString mame = QStringLiteral("/usr/games/mame");
    if (!QFileInfo(mame).isExecutable())
        GTEST_SKIP() << "MAME is not installed at /usr/games/mame (Debian package mame)";
    QTemporaryDir folder;
    for (const char* name : {"pacman", "galaga", "mslug", "neogeo", "ngm5000"})
        test::WriteFile(folder.filePath(QStringLiteral("roms/%1.7z").arg(QLatin1String(name))), "data");
    const QString list = folder.filePath(QStringLiteral("mame.xml"));
    QProcess emulator;
    emulator.setStandardOutputFile(list);
    emulator.start(mame, {"-listxml"});
    ASSERT_TRUE(emulator.waitForFinished(-1) && emulator.exitCode() == 0) << emulator.errorString().toStdString();
    const test::CliResult all = test::RunCli(folder.path(),
                                             {"list", "--list", list, "--source", "roms", "--format", "json"});
    ASSERT_EQ(all.status, 0) << all.err.toStdString();

    ListCounts expected = CountInText(test::ReadFile(list));
    ListCounts counted = CountInJsonLines(all.out);
    // Kinds, the three named statuses and the working-game count must match the XML text; the
    // empty status is counted but not compared.
    EXPECT_EQ(counted.kinds, expected.kinds);
    EXPECT_EQ(counted.statuses["good"], expected.statuses["good"]);
    EXPECT_EQ(counted.statuses["imperfect"], expected.statuses["imperfect"]);
    EXPECT_EQ(counted.statuses["preliminary"], expected.statuses["preliminary"]);
    EXPECT_EQ(counted.workingGames, expected.workingGames);
    // Both counts must be nonzero, so the comparison above cannot pass on a list with no BIOS or
    // device.
    EXPECT_GT(expected.kinds["bios"], 0);
    EXPECT_GT(expected.kinds["device"], 0);

    const test::CliResult games = test::RunCli(
        folder.path(), {"list", "--list", list, "--source", "roms", "--kind", "game", "--working", "--present"});
    ASSERT_EQ(games.status, 0) << games.err.toStdString();
    // Of the five archives, only these three are working games, and they come in list order.
    EXPECT_EQ(Machines(games.out), QStringList({"galaga", "mslug", "pacman"}));

    const test::CliResult needs = test::RunCli(folder.path(), {"needs", "--list", list, "--source", "roms"});
    ASSERT_EQ(needs.status, 0) << needs.err.toStdString();
    // galaga's missing devices are joined by a space on its row. mslug must not appear, and
    // neogeo.7z is among the archives written above.
    EXPECT_TRUE(needs.out.contains("\ngalaga\tnamco51.7z namco54.7z\n")) << needs.out.toStdString();
    EXPECT_FALSE(needs.out.contains("\nmslug\t")) << needs.out.toStdString();
}

} // namespace
} // namespace quarvel
