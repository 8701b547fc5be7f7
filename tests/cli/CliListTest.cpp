/*
 * Runs the command-line program against a small collection written into a temporary folder and
 * checks its exact output, its refusals and its help text. Each parameterised suite pairs a case
 * name with arguments and expected bytes. test::RunCli runs the program in that folder and returns
 * the status, stdout and stderr, and each test compares them whole. Output cases expect an empty
 * stderr and status 0. Refusal cases expect exactly one prefixed stderr line, status 2 and an
 * empty stdout. Two tests at the end rely on a shared category file or an installed MAME.
 */
#include "cli/CliProcess.h"
#include "support/NamedCases.h"
#include "support/TestFiles.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quarvel {
namespace {

using test::PrintTo;

// Options most cases append after their command words; the paths are relative, naming files the
// collection puts in the folder handed to RunCli.
const QStringList Collection{"--list", "list.xml", "--source", "roms", "--categories", "cats.ini"};

// Column header that every TSV expectation starts with, so a case's rows are simply appended to
// it.
const QByteArray Header = "Rom\tGame\tYear\tManufacturer\tCategory\tSize\tSizeText\tIsClone\tInDisk\n";
// The tab inside the description is shown, not taken for the end of its field.
const QByteArray PacmanRow =
    "pacman\tPac-Man & Co\\x09\xC3\xA9t\xC3\xA9\t1980\tNamco\tMaze / Collect\t5\t5 Bytes\t0\t1\n";
// The clone row, with IsClone 1. Its quotes pass through unchanged in TSV, while
// EscapesQuotesInJson expects them backslash-escaped.
const QByteArray PuckmanRow = "puckman\tPuck \"Man\"\t1980\tNamco\tMaze / Collect\t3\t3 Bytes\t1\t1\n";
// With the default archive type galaga counts as absent, so Size is 0 and SizeText is empty;
// ReadsZipsWithTypeZip expects 2048 bytes, shown as 2.00 KB, once zips are read. Its Manufacturer
// field is empty in every case.
const QByteArray GalagaRow = "galaga\tGalaga\t1981\t\tShooter / Gallery\t0\t\t0\t0\n";
// A machine with no year, manufacturer or category leaves those fields empty;
// FiltersByRepeatedCategories reaches it through the "-Missing Category-" name.
const QByteArray MysteryRow = "mystery\tMystery\t\t\t\t0\t\t0\t0\n";

// One expected run: a case name that labels the test, the full argument list, and the exact bytes
// stdout must hold.
struct OutputCase {
    const char* name;
    QStringList arguments;
    QByteArray out;
};

class CliOutput : public ::testing::TestWithParam<OutputCase> { };

// Checks that stderr is empty and the status is 0 before comparing stdout byte for byte, so any
// extra line, column or trailing space fails the case.
TEST_P(CliOutput, PrintsExactly)
{
    QTemporaryDir folder;
    // Each case writes its own collection into a fresh folder, so no case sees another's files.
    test::WriteCollection(folder.path());
    const test::CliResult result = test::RunCli(folder.path(), GetParam().arguments);
    EXPECT_EQ(result.err, QByteArray());
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, GetParam().out);
}

// The sizes follow from the rows. size sums the present machines, so pacman's 5 plus puckman's 3
// gives 8, and --no-clones drops puckman to leave 5; --present changes nothing for size. Two
// --category options expect machines of either category. --filter NAMCO matches the Namco
// manufacturer regardless of case. In JSON the description's tab is expected as a plain space, not
// as the escape text the TSV row shows.
INSTANTIATE_TEST_SUITE_P(
    Cli, CliOutput,
    ::testing::Values(
        OutputCase{"ListsEveryMachineInListOrder", QStringList{"list"} + Collection,
                   Header + PacmanRow + PuckmanRow + GalagaRow + MysteryRow},
        OutputCase{"ListsOnlyPresentMachines", QStringList{"list", "--present"} + Collection,
                   Header + PacmanRow + PuckmanRow},
        OutputCase{"LeavesClonesOut", QStringList{"list", "--no-clones"} + Collection,
                   Header + PacmanRow + GalagaRow + MysteryRow},
        OutputCase{"FiltersByTextIgnoringCase", QStringList{"list", "--filter", "NAMCO"} + Collection,
                   Header + PacmanRow + PuckmanRow},
        OutputCase{"FiltersByRepeatedCategories",
                   QStringList{"list", "--category", "Shooter / Gallery", "--category", "-Missing Category-"}
                       + Collection,
                   Header + GalagaRow + MysteryRow},
        OutputCase{"ReadsZipsWithTypeZip", QStringList{"list", "--type", "zip", "--present"} + Collection,
                   Header + "galaga\tGalaga\t1981\t\tShooter / Gallery\t2048\t2.00 KB\t0\t1\n"},
        OutputCase{
            "TakesFolderWithTrailingDelimiter",
            QStringList{"list", "--present", "--list", "list.xml", "--source", "roms/", "--categories", "cats.ini"},
            Header + PacmanRow + PuckmanRow},
        OutputCase{"WritesJsonLines", QStringList{"list", "--format", "json", "--no-clones", "--present"} + Collection,
                   "{\"Rom\":\"pacman\",\"Game\":\"Pac-Man & Co \xC3\xA9t\xC3\xA9\",\"Year\":\"1980\","
                   "\"Manufacturer\":\"Namco\",\"Category\":\"Maze / Collect\",\"Size\":5,\"SizeText\":\"5 Bytes\","
                   "\"IsClone\":0,\"InDisk\":1,\"Kinds\":[\"game\"],\"Runnable\":1,\"Working\":0,\"Driver\":\"\","
                   "\"CloneOf\":\"\",\"RomOf\":\"\",\"SampleOf\":\"\",\"Devices\":[],\"HasRoms\":0,\"Players\":0,"
                   "\"Orientation\":\"\"}\n"},
        OutputCase{
            "EscapesQuotesInJson", QStringList{"list", "--format", "json", "--filter", "puck"} + Collection,
            "{\"Rom\":\"puckman\",\"Game\":\"Puck \\\"Man\\\"\",\"Year\":\"1980\",\"Manufacturer\":\"Namco\","
            "\"Category\":\"Maze / Collect\",\"Size\":3,\"SizeText\":\"3 Bytes\",\"IsClone\":1,\"InDisk\":1,"
            "\"Kinds\":[\"game\"],\"Runnable\":1,\"Working\":0,\"Driver\":\"\",\"CloneOf\":\"pacman\","
            "\"RomOf\":\"\",\"SampleOf\":\"\",\"Devices\":[],\"HasRoms\":0,\"Players\":0,\"Orientation\":\"\"}\n"},
        OutputCase{"UsesTheBuiltInCategoriesByDefault",
                   QStringList{"list", "--list", "list.xml", "--source", "roms", "--filter", "galaga"},
                   Header + "galaga\tGalaga\t1981\t\tShooter / Gallery\t0\t\t0\t0\n"},
        OutputCase{"ListsEveryMachineAbsentWithoutASource",
                   QStringList{"list", "--list", "list.xml", "--categories", "cats.ini", "--filter", "pac-man"},
                   Header + "pacman\tPac-Man & Co\\x09\xC3\xA9t\xC3\xA9\t1980\tNamco\tMaze / Collect\t0\t\t0\t0\n"},
        OutputCase{"SumsPresentMachines", QStringList{"size"} + Collection, "8\t8 Bytes\n"},
        OutputCase{"SumsAfterTheFilters", QStringList{"size", "--no-clones"} + Collection, "5\t5 Bytes\n"},
        OutputCase{"SumsPresentMachinesWhenAskedForThemAsWell", QStringList{"size", "--present"} + Collection,
                   "8\t8 Bytes\n"},
        OutputCase{"PrintsVersion", {"--version"}, "quarvel-cli " QUARVEL_VERSION_TEXT "\n"}),
    test::CaseName());

// A refusal: the arguments, the status expected, and the message stderr must hold after the
// program's prefix.
struct StatusCase {
    const char* name;
    QStringList arguments;
    int status;
    QByteArray err;
};

class CliStatus : public ::testing::TestWithParam<StatusCase> { };

// Every refusal must fit on one stderr line prefixed with the program name, end the run with the
// expected status and print nothing on stdout.
TEST_P(CliStatus, EndsWithOneClearLine)
{
    QTemporaryDir folder;
    test::WriteCollection(folder.path());
    const test::CliResult result = test::RunCli(folder.path(), GetParam().arguments);
    EXPECT_EQ(result.status, GetParam().status);
    // The whole of stderr is compared, so a second line or a missing final newline fails. This is
    // why the folder name with a line break is expected as the text \x0a, and folders are expected
    // with a trailing slash.
    EXPECT_EQ(result.err, "quarvel-cli: " + GetParam().err + "\n");
    EXPECT_EQ(result.out, QByteArray());
}

// Status 2 covers bad commands and options, an unreadable or empty list, and missing folders. An
// option that only another command takes is refused by name rather than ignored.
INSTANTIATE_TEST_SUITE_P(
    Cli, CliStatus,
    ::testing::Values(
        StatusCase{"RefusesNoCommand", {}, 2, "no command given; see quarvel-cli --help"},
        StatusCase{"RefusesUnknownCommand", {"shuffle"}, 2, "unknown command \"shuffle\"; see quarvel-cli --help"},
        StatusCase{"RefusesUnknownSubcommand",
                   {"clones", "shuffle"},
                   2,
                   "unknown command \"clones shuffle\"; see quarvel-cli clones --help"},
        StatusCase{"RefusesUnknownOption", QStringList{"list", "--colour"} + Collection, 2, "Unknown option 'colour'."},
        StatusCase{"RefusesOptionOfAnotherCommand", QStringList{"list", "--dry-run"} + Collection, 2,
                   "this command does not take --dry-run"},
        StatusCase{"RefusesMissingList", {"list", "--source", "roms"}, 2, "--list is required; see --help"},
        StatusCase{"RefusesUnreadableList",
                   {"list", "--list", "none.xml", "--source", "roms"},
                   2,
                   "cannot read the list none.xml"},
        StatusCase{"RefusesEmptyList",
                   {"list", "--list", "empty.xml", "--source", "roms"},
                   2,
                   "no machine in the list empty.xml: it is not a machine list"},
        StatusCase{"RefusesMissingSourceFolder",
                   {"size", "--list", "list.xml", "--source", "gone"},
                   2,
                   "source folder not found: gone/"},
        StatusCase{"NamesAMissingFolderOnOneLine",
                   {"size", "--list", "list.xml", "--source", "go\nne"},
                   2,
                   "source folder not found: go\\x0ane/"},
        StatusCase{"RefusesUnknownType", QStringList{"list", "--type", "rar"} + Collection, 2,
                   "--type must be 7z or zip, not \"rar\""},
        StatusCase{"RefusesUnknownFormat", QStringList{"list", "--format", "xml"} + Collection, 2,
                   "--format must be tsv or json, not \"xml\""},
        StatusCase{"RefusesUnknownCategory", QStringList{"list", "--category", "Pinball"} + Collection, 2,
                   "unknown category \"Pinball\""},
        StatusCase{"RefusesMissingOutputOption",
                   {"clones", "move", "--list", "list.xml", "--source", "roms"},
                   2,
                   "--output is required; see --help"},
        StatusCase{"RefusesOutputFolderThatIsNotThere",
                   {"originals", "copy", "--list", "list.xml", "--source", "roms", "--output", "nowhere"},
                   2,
                   "output folder not found: nowhere/"}),
    test::CaseName());

// A help case: the arguments, and the line stdout must start with.
struct HelpCase {
    const char* name;
    QStringList arguments;
    QByteArray firstLine;
};

class CliHelpText : public ::testing::TestWithParam<HelpCase> { };

// No collection is written, since help and version output need no files. Only the text before the
// first newline is compared.
TEST_P(CliHelpText, StartsWithItsUsage)
{
    QTemporaryDir folder;
    const test::CliResult result = test::RunCli(folder.path(), GetParam().arguments);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out.left(result.out.indexOf('\n')), GetParam().firstLine);
}

// VersionOfCommand expects --version after a command to print the program's version line rather
// than that command's usage.
INSTANTIATE_TEST_SUITE_P(
    Cli, CliHelpText,
    ::testing::Values(
        HelpCase{"Program", {"--help"}, "Usage: quarvel-cli COMMAND [OPTIONS]"},
        HelpCase{"List", {"list", "--help"}, "Usage: quarvel-cli list --list FILE --source DIR [OPTIONS]"},
        HelpCase{"Size", {"size", "--help"}, "Usage: quarvel-cli size --list FILE --source DIR [OPTIONS]"},
        HelpCase{"DeleteClones",
                 {"clones", "delete", "--help"},
                 "Usage: quarvel-cli clones delete --list FILE --source DIR [OPTIONS]"},
        HelpCase{"CopyOriginals",
                 {"originals", "copy", "--help"},
                 "Usage: quarvel-cli originals copy --list FILE --source DIR --output DIR [OPTIONS]"},
        HelpCase{"VersionOfCommand", {"size", "--version"}, "quarvel-cli " QUARVEL_VERSION_TEXT}),
    test::CaseName());

// The macro is given the name categories, which the test then passes as the --categories path.
TEST(CliRealData, ListsWithTheSharedCategoryList)
{
    QUARVEL_SKIP_WITHOUT_SHARED_DATA(categories, QStringLiteral("category-0.214.ini"));
    QTemporaryDir folder;
    test::WriteCollection(folder.path());
    // A one-machine list holding only a name and a description, so Year and Manufacturer come out
    // empty and the category must come from the shared file.
    test::WriteFile(folder.filePath(QStringLiteral("arkanoid.xml")),
                    "<mame><machine name=\"arkanoid\"><description>Arkanoid</description></machine></mame>\n");
    const test::CliResult result = test::RunCli(
        folder.path(), {"list", "--list", "arkanoid.xml", "--source", "roms", "--categories", categories});
    EXPECT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, Header + "arkanoid\tArkanoid\t\t\tBall & Paddle / Breakout\t0\t\t0\t0\n");
}

// Passes the emulator executable itself as --list, so the machine list comes from the installed
// MAME rather than from an XML file. The test skips when that path is not executable.
TEST(CliRealMame, ListsTheMachinesTheEmulatorReports)
{
    const QString mame = QStringLiteral("/usr/games/mame");
    if (!QFileInfo(mame).isExecutable())
        GTEST_SKIP() << "MAME is not installed at /usr/games/mame (Debian package mame)";
    QTemporaryDir folder;
    test::WriteCollection(folder.path());
    const test::CliResult result = test::RunCli(folder.path(), {"list", "--list", mame, "--source", "roms"});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.startsWith(Header));
    // More than 40000 lines shows the emulator's whole list was read, not just the few machines of
    // the test collection.
    EXPECT_GT(result.out.count('\n'), 40000);
    // In the emulator's own list puckman has IsClone 0, unlike in the test collection, and its
    // 3-byte archive from the collection is still found present.
    EXPECT_TRUE(
        result.out.contains("\npuckman\tPuck Man (Japan set 1)\t1980\tNamco\tMaze / Collect\t3\t3 Bytes\t0\t1\n"));
}

} // namespace
} // namespace quarvel
