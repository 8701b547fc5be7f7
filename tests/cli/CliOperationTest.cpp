/*
 * Runs the clone and original operations on the shared test collection and checks both their log
 * on stdout and the archives left in roms/ and out/. ArchivesUnder snapshots both folders as
 * sorted path-and-size entries, before and after each run. An empty expected list means the run
 * must leave the snapshot unchanged. Separate tests cover a move that fails on an existing file
 * and a temporary copy left behind by an interrupted run.
 */
#include "cli/CliProcess.h"
#include "support/NamedCases.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quarvel {
namespace {

using test::PrintTo;

// Appended after the command words, so each command and its own options come first.
const QStringList Collection{"--list", "list.xml", "--source", "roms"};

// Every archive of the source and output folders, with its size, so a run that touches
// nothing leaves the list equal.
QStringList ArchivesUnder(const QString& folder)
{
    QStringList files;
    for (const char* subfolder : {"out", "roms"}) {
        // Hidden files are included, so a leftover temporary file whose name starts with a dot
        // shows up in the list.
        QDirIterator it(QDir(folder).filePath(QString::fromLatin1(subfolder)), QDir::Files | QDir::Hidden);
        while (it.hasNext()) {
            it.next();
            // Each entry is a path relative to the test folder followed by its size, e.g.
            // roms/pacman.7z 5.
            files.append(QDir(folder).relativeFilePath(it.filePath()) + QLatin1Char(' ')
                         + QString::number(it.fileInfo().size()));
        }
    }
    // Sorted, so the comparison does not depend on the order the iterator visits files.
    files.sort();
    return files;
}

struct OperationCase {
    const char* name;
    QStringList arguments;
    QByteArray out;
    QStringList filesAfter; // of roms/ and out/, with sizes; empty: the run touches nothing
};

class CliOperation : public ::testing::TestWithParam<OperationCase> { };

// The before snapshot is taken after the collection is written, so dry runs must leave that exact
// state.
TEST_P(CliOperation, LogsAndLeavesTheFolders)
{
    QTemporaryDir folder;
    test::WriteCollection(folder.path());
    const QStringList before = ArchivesUnder(folder.path());
    const test::CliResult result = test::RunCli(folder.path(), GetParam().arguments + Collection);
    EXPECT_EQ(result.err, QByteArray());
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, GetParam().out);
    EXPECT_EQ(ArchivesUnder(folder.path()), GetParam().filesAfter.isEmpty() ? before : GetParam().filesAfter);
}

// puckman.7z (3 bytes) is the only clone moved or deleted, and pacman.7z (5 bytes) the only
// original moved or copied; galaga.zip stays in roms in every case. Deleting without --permanent
// moves the archive to the trash, and --output out/ works like out. A dry run prints one Would
// line per archive, then the total in bytes and as size text.
INSTANTIATE_TEST_SUITE_P(
    Cli, CliOperation,
    ::testing::Values(
        OperationCase{"DeletesClones",
                      {"clones", "delete"},
                      "Deleting clones..\nDone, 1 clones deleted (moved to the trash, 3 Bytes)\n",
                      QStringList{"roms/galaga.zip 2048", "roms/pacman.7z 5"}},
        OperationCase{"MovesClones",
                      {"clones", "move", "--output", "out"},
                      "Moving clones..\nDone, 1 clones moved.\n",
                      QStringList{"out/puckman.7z 3", "roms/galaga.zip 2048", "roms/pacman.7z 5"}},
        OperationCase{"MovesOriginals",
                      {"originals", "move", "--output", "out/"},
                      "Moving originals..\nDone, 1 originals moved.\n",
                      QStringList{"out/pacman.7z 5", "roms/galaga.zip 2048", "roms/puckman.7z 3"}},
        OperationCase{"CopiesOriginals",
                      {"originals", "copy", "--output", "out"},
                      "Copying originals..\nDone, 1 originals copied.\n",
                      QStringList{"out/pacman.7z 5", "roms/galaga.zip 2048", "roms/pacman.7z 5", "roms/puckman.7z 3"}},
        OperationCase{"DryRunOfDeleteTouchesNothing",
                      {"clones", "delete", "--dry-run"},
                      "Would delete roms/puckman.7z\nDry run, 1 clones would be deleted: 3 bytes (3 Bytes)\n",
                      {}},
        OperationCase{"DryRunOfMoveTouchesNothing",
                      {"clones", "move", "--output", "out", "--dry-run"},
                      "Would move roms/puckman.7z to out/puckman.7z\n"
                      "Dry run, 1 clones would be moved: 3 bytes (3 Bytes)\n",
                      {}},
        OperationCase{"DryRunOfCopyTouchesNothing",
                      {"originals", "copy", "--output", "out", "--dry-run"},
                      "Would copy roms/pacman.7z to out/pacman.7z\n"
                      "Dry run, 1 originals would be copied: 5 bytes (5 Bytes)\n",
                      {}}),
    test::CaseName());

TEST(CliOperationFailure, GoesOnReportsEachAndEndsWithStatusOne)
{
    QTemporaryDir folder;
    test::WriteCollection(folder.path());
    // An out/pacman.7z that already exists makes the move of roms/pacman.7z fail.
    test::WriteFile(folder.filePath(QStringLiteral("out/pacman.7z")), "kept");
    const test::CliResult result = test::RunCli(folder.path(),
                                                QStringList{"originals", "move", "--output", "out"} + Collection);
    // The failure is logged on stdout and the run still prints its summary, counting 0 moved and
    // ending with status 1.
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out,
              "Moving originals..\nError: can't move roms/pacman.7z: File exists\nDone, 0 originals moved.\n");
    EXPECT_EQ(test::ReadFile(folder.filePath(QStringLiteral("out/pacman.7z"))), "kept");
    // Both files keep their contents; 12345 is the five bytes behind pacman's size of 5.
    EXPECT_EQ(test::ReadFile(folder.filePath(QStringLiteral("roms/pacman.7z"))), "12345");
}

// A run killed in the middle of a copy left its temporary copy behind: no archive to count, and gone
// once another run works in its folder.
TEST(CliOperationLeftover, IsNoArchiveAndTheNextRunClearsItAway)
{
    QTemporaryDir folder;
    test::WriteCollection(folder.path());
    // A hidden temporary-copy name ending in .quarvel-tmp, placed in both folders.
    const QString leftover = QStringLiteral(".pacman.7z.0123abcd.quarvel-tmp");
    test::WriteFile(folder.filePath("out/" + leftover), "half a copy");
    test::WriteFile(folder.filePath("roms/" + leftover), "half a copy");

    // size still reports 8, pacman's 5 plus puckman's 3, so the leftover in roms is not taken for
    // an archive.
    EXPECT_EQ(test::RunCli(folder.path(), QStringList{"size"} + Collection).out, "8\t8 Bytes\n");
    const test::CliResult result = test::RunCli(folder.path(),
                                                QStringList{"originals", "copy", "--output", "out"} + Collection);

    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "Copying originals..\nDone, 1 originals copied.\n");
    // Neither leftover is listed, although ArchivesUnder includes hidden files, so the copy run
    // removed the one in out and the one in roms.
    EXPECT_EQ(ArchivesUnder(folder.path()),
              QStringList({"out/pacman.7z 5", "roms/galaga.zip 2048", "roms/pacman.7z 5", "roms/puckman.7z 3"}));
}

TEST(CliOperationFailure, DryRunNamesTheMoveThatWouldFail)
{
    QTemporaryDir folder;
    test::WriteCollection(folder.path());
    test::WriteFile(folder.filePath(QStringLiteral("out/pacman.7z")), "kept");
    const test::CliResult result = test::RunCli(
        folder.path(), QStringList{"originals", "move", "--output", "out", "--dry-run"} + Collection);
    // A dry run only reports. The status stays 0 even though the real move would fail, and the
    // archive that would fail is not counted, giving 0 bytes.
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "Would fail, out/pacman.7z exists\nDry run, 0 originals would be moved: 0 bytes (0 Bytes)\n");
}

} // namespace
} // namespace quarvel
