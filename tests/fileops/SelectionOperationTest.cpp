/*
 * Tests RunSelectionOperation on a table of named machines whose archives sit in a source folder.
 * RunOn turns the selected rows into archive names through ArchiveLocations, opens a fresh journal
 * and JournaledActions for each run, and returns the number of archives processed. The tests check
 * log lines, progress positions, pump calls and folder contents for copies, moves and deletions,
 * including cancelling, existing targets, missing archives, closed folders, leftover temporary
 * files, permanent deletion and a volume with no trash. A last test covers CountSelectionSize.
 */
#include "fileops/SelectionOperation.h"
#include "ArchiveChecks.h"
#include "ClosedFolder.h"
#include "PermissionsEnforced.h"
#include "ScopedTmpfs.h"
#include "fileops/ArchiveLocations.h"
#include "fileops/CancelFlag.h"
#include "fileops/OperationJournal.h"
#include "support/MachineNames.h"
#include "support/NamedCases.h"
#include "support/QtPrinters.h"
#include "support/RecordingSinks.h"
#include "support/TestFiles.h"
#include "text/SizeText.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

#include <sys/mount.h>
#include <sys/stat.h>

namespace quarvel {
namespace {

using test::PrintTo;

class SelectionOperationTest : public test::ArchiveFoldersTest {
protected:
    // Unlike the undo tests, the name is given without its extension, and ".7z" is appended.
    QByteArray AddArchive(const QString& name)
    {
        const QByteArray bytes = test::ArchiveBytes(name);
        test::WriteFile(source + name + ".7z", bytes);
        return bytes;
    }

    int RunOn(SelectionAction action, const RowIndexes& selected, const QString& destination)
    {
        const ArchiveLocations locations{source, QStringLiteral("7z"), destination};
        ArchiveItems archives;
        // Rows reach the run only through SelectedMachines; the test with rows {2, 0, 2, 99} shows
        // that the result is in row order, without repeats and without rows past the end.
        for (const std::size_t row : SelectedMachines(rows, selected))
            archives.push_back({row, locations.ArchiveName(rows[row].RomFile())});
        // A new journal is opened for each run, so repeated RunOn calls never share one.
        OperationJournal journal(dir.filePath("journals"),
                                 JournalHeader{SelectionActionTitle(action), "t", source, destination});
        JournaledActions journaled(journal, deletion, FileActions(), TrashCan(trash));
        return RunSelectionOperation(action, archives, locations, cancel, log, progress, pump, journaled);
    }

    void SetRows(const QStringList& names)
    {
        rows = test::MachinesNamed(names);
        // Every row gets a set archive of size 0; whether a run does anything still depends on the
        // files under source.
        for (std::size_t row = 0; row < rows.size(); ++row)
            rows.SetArchive(row, 0, QString());
    }

    QString source = Folder("source");
    QString output = Folder("output");
    // Deletions go to a trash of the test's own, as they go to the user's.
    QString trash = dir.filePath("data/Trash");
    Deletion deletion = Deletion::ToTrash;
    RomTable rows;
    CancelFlag cancel;
    test::RecordingLog log;
    test::RecordingProgress progress;
    test::CountingPump pump;
};

TEST_F(SelectionOperationTest, TwoHundredFiftyArchivesPumpTwiceAndEndFull)
{
    QStringList names;
    RowIndexes selected;
    // Every fourth of 1000 rows is selected and has an archive, 250 in all. Progress moves in
    // steps of 100 (0, 100, 200, then 250 at the end), and the pump runs at 100 and at 200, twice.
    for (int i = 0; i < 1000; ++i) {
        names.append(QStringLiteral("r%1").arg(i));
        if (i % 4 == 0) {
            selected.push_back(std::size_t(i));
            AddArchive(names.last());
        }
    }
    SetRows(names);

    EXPECT_EQ(RunOn(SelectionAction::Copy, selected, output), 250);

    EXPECT_EQ(pump.calls, 2);
    EXPECT_EQ(progress.maxima, std::vector<int>{250});
    EXPECT_EQ(progress.positions, std::vector<int>({0, 100, 200, 250}));
    EXPECT_EQ(log.lines, QStringList{"Finished, files processed: 250"});
    // Hidden files are counted too, so a temporary dot file left in output would break the count
    // of 250.
    EXPECT_EQ(QDir(output).entryList(QDir::Files | QDir::Hidden).size(), 250);
    EXPECT_EQ(QDir(source).entryList(QDir::Files).size(), 250);
}

TEST_F(SelectionOperationTest, CancelRequestedInThePumpStopsBeforeTheNextArchive)
{
    QStringList names;
    RowIndexes selected;
    for (int i = 0; i < 250; ++i) {
        // Names are zero-padded to three digits, so their sorted order matches their row order.
        names.append(QStringLiteral("r%1").arg(i, 3, 10, QLatin1Char('0')));
        selected.push_back(std::size_t(i));
        AddArchive(names.last());
    }
    SetRows(names);
    cancel.Request(); // left over from an earlier run: cleared on entry
    // The first pump call, after 100 deletions, requests a stop. So 100 archives of 64 bytes go to
    // the trash and 150 stay in the source.
    pump.onCall = [this](int) { cancel.Request(); };

    EXPECT_EQ(RunOn(SelectionAction::Delete, selected, QString()), 100);

    EXPECT_EQ(log.lines, QStringList({"Operation cancelled.", "Finished, files processed: 100 (moved to the trash, "
                                                                  + FormatSize(100 * 64) + ")"}));
    EXPECT_EQ(progress.positions, std::vector<int>({0, 100, 100}));
    EXPECT_EQ(QDir(source).entryList(QDir::Files).size(), 150);
}

TEST_F(SelectionOperationTest, CopyOntoExistingArchivesFailsForEachAndKeepsThem)
{
    SetRows({"a", "b", "c"});
    const QList<QByteArray> sources{AddArchive("a"), AddArchive("b"), AddArchive("c")};
    const QList<QByteArray> olders{test::ArchiveBytes("older b"), test::ArchiveBytes("older c")};
    // Existing b and c in output are never replaced; each gets its own "File exists" line while a
    // is still copied.
    test::WriteFile(output + "b.7z", olders[0]);
    test::WriteFile(output + "c.7z", olders[1]);

    EXPECT_EQ(RunOn(SelectionAction::Copy, {0, 1, 2}, output), 1);

    EXPECT_EQ(log.lines,
              QStringList({"Failed: b.7z: File exists", "Failed: c.7z: File exists", "Finished, files processed: 1"}));
    test::ExpectEachArchiveOnce({source}, sources);
    test::ExpectEachArchiveOnce({output}, {sources[0], olders[0], olders[1]});
}

TEST_F(SelectionOperationTest, MoveNeverReplacesAnArchive)
{
    SetRows({"a", "b"});
    const QList<QByteArray> archives{AddArchive("a"), AddArchive("b"), test::ArchiveBytes("older b")};
    test::WriteFile(output + "b.7z", archives[2]);

    EXPECT_EQ(RunOn(SelectionAction::Move, {0, 1}, output), 1);

    EXPECT_EQ(log.lines, QStringList({"Failed: b.7z: File exists", "Finished, files processed: 1"}));
    test::ExpectEachArchiveOnce({source}, {archives[1]});
    test::ExpectEachArchiveOnce({output}, {archives[0], archives[2]});
}

// The source is not looked for beforehand: a missing archive is a failed row like any other.
TEST_F(SelectionOperationTest, DeleteNeedsNoDestinationAndFailsForMissingArchives)
{
    // "gone" has no archive, so it fails with the system's reason, and a and b (2 × 64 = 128
    // bytes) are trashed.
    SetRows({"a", "gone", "b"});
    AddArchive("a");
    AddArchive("b");

    EXPECT_EQ(RunOn(SelectionAction::Delete, {0, 1, 2}, QString()), 2);

    EXPECT_EQ(log.lines, QStringList({"Failed: gone.7z: No such file or directory",
                                      "Finished, files processed: 2 (moved to the trash, 128 Bytes)"}));
    EXPECT_TRUE(QDir(source).isEmpty());
    EXPECT_EQ(QDir(trash + "/files").entryList(QDir::Files), QStringList({"a.7z", "b.7z"}));
}

TEST_F(SelectionOperationTest, ControlCharactersInNamesAreShownOnTheirLine)
{
    SetRows({"line\nbreak\x1b[2J"});

    RunOn(SelectionAction::Delete, {0}, QString());

    // The newline and ESC in the name are written as \x0a and \x1b, so one name cannot spread over
    // several log lines.
    EXPECT_EQ(log.lines.value(0), "Failed: line\\x0abreak\\x1b[2J.7z: No such file or directory");
}

TEST_F(SelectionOperationTest, RowsAreTakenOnceInRowOrderAndOnlyWithinTheList)
{
    SetRows({"r0", "r1", "r2"});

    // Row 2 comes once, row 99 is beyond the three rows and is dropped, and r0 comes before r2.
    EXPECT_EQ(RunOn(SelectionAction::Delete, {2, 0, 2, 99}, QString()), 0);

    EXPECT_EQ(log.lines,
              QStringList({"Failed: r0.7z: No such file or directory", "Failed: r2.7z: No such file or directory",
                           "Finished, files processed: 0 (moved to the trash, 0 Bytes)"}));
}

TEST_F(SelectionOperationTest, UnusableDestinationLogsOneLineAndTouchesNothing)
{
    SetRows({"a"});
    const QByteArray a = AddArchive("a");
    const QString missing = dir.filePath("none");

    for (const SelectionAction action : {SelectionAction::Copy, SelectionAction::Move}) {
        // An empty destination and a missing folder are each one error line. No progress maximum
        // is set, so the check comes before any archive is looked at.
        EXPECT_EQ(RunOn(action, {0}, QString()), 0);
        EXPECT_EQ(RunOn(action, {0}, missing), 0);
    }

    EXPECT_EQ(log.lines,
              QStringList({"Error: no output folder chosen.", "Error: can't find output folder " + missing,
                           "Error: no output folder chosen.", "Error: can't find output folder " + missing}));
    EXPECT_TRUE(progress.maxima.empty());
    test::ExpectEachArchiveOnce({source, output}, {a});
}

struct ClosedFolderCase {
    const char* name;
    SelectionAction action;
    bool sourceClosed; // else the output folder
    test::FolderClosing closing;
    const char* reason;
};

class SelectionIntoClosedFolder : public SelectionOperationTest,
                                  public ::testing::WithParamInterface<ClosedFolderCase> { };

TEST_P(SelectionIntoClosedFolder, StopsAtTheFirstFailureNamingTheFolderAndTheReason)
{
    const ClosedFolderCase& c = GetParam();
    SetRows({"a", "b", "c"});
    const QList<QByteArray> archives{AddArchive("a"), AddArchive("b"), AddArchive("c")};
    const QString folder = c.sourceClosed ? source : output;
    const test::ClosedFolder closed(folder, c.closing);
    if (!closed.IsClosed())
        GTEST_SKIP() << closed.SkipReason();

    // The first failure also ends the run with an "Error:" line naming the closed folder, so b and
    // c are never tried and progress stops at 1.
    EXPECT_EQ(RunOn(c.action, {0, 1, 2}, output), 0);

    const QString reason = QString::fromLatin1(c.reason);
    const QString finalLine = c.action == SelectionAction::Delete
                                  ? QStringLiteral("Finished, files processed: 0 (moved to the trash, 0 Bytes)")
                                  : QStringLiteral("Finished, files processed: 0");
    EXPECT_EQ(log.lines, QStringList({"Failed: a.7z: " + reason, "Error: " + folder + ": " + reason, finalLine}));
    EXPECT_EQ(progress.positions, std::vector<int>({0, 1}));
    test::ExpectEachArchiveOnce({source, output}, archives);
}

// The output folder is closed for the copy and the move; the source is closed for the delete.
INSTANTIATE_TEST_SUITE_P(
    Cases, SelectionIntoClosedFolder,
    ::testing::Values(ClosedFolderCase{"CopyOntoReadOnlyFileSystem", SelectionAction::Copy, false,
                                       test::FolderClosing::ReadOnlyMount, "Read-only file system"},
                      ClosedFolderCase{"MoveIntoFolderClosedToTheUser", SelectionAction::Move, false,
                                       test::FolderClosing::ClosedToTheUser, "Permission denied"},
                      ClosedFolderCase{"DeleteFromReadOnlyFolder", SelectionAction::Delete, true,
                                       test::FolderClosing::ReadOnlyFolder, "Operation not permitted"}),
    test::CaseName());

TEST_F(SelectionOperationTest, UnreadableArchiveFailsAloneAndTheRunGoesOn)
{
    SetRows({"a", "b", "c"});
    const QList<QByteArray> archives{AddArchive("a"), AddArchive("b"), AddArchive("c")};
    // The mode is cleared before file permissions are enforced. While enforced, even root cannot
    // read b, which then fails alone while a and c are copied.
    ASSERT_EQ(chmod(QFile::encodeName(source + "b.7z").constData(), 0), 0);
    const test::PermissionsEnforced enforced;
    if (!enforced.IsEnforced())
        GTEST_SKIP() << enforced.SkipReason();

    EXPECT_EQ(RunOn(SelectionAction::Copy, {0, 1, 2}, output), 2);

    EXPECT_EQ(log.lines, QStringList({"Failed: b.7z: Permission denied", "Finished, files processed: 2"}));
    test::ExpectEachArchiveOnce({output}, {archives[0], archives[2]});
}

TEST_F(SelectionOperationTest, ClearsAwayWhatKilledRunsLeftInItsFolders)
{
    const QString leftover = QStringLiteral(".a.7z.0123abcd.quarvel-tmp");
    for (const SelectionAction action : {SelectionAction::Copy, SelectionAction::Move, SelectionAction::Delete}) {
        test::WriteFile(source + leftover, "left behind");
        test::WriteFile(output + leftover, "left behind");

        // An empty selection is enough. The source's leftover is cleared for every action, while
        // the output's leftover stays after a delete even though output is passed.
        RunOn(action, {}, output);

        EXPECT_FALSE(QFileInfo::exists(source + leftover));
        EXPECT_EQ(QFileInfo::exists(output + leftover), action == SelectionAction::Delete);
    }
}

TEST_F(SelectionOperationTest, APermanentDeletionUnlinksAndSaysSo)
{
    SetRows({"a"});
    AddArchive("a");
    deletion = Deletion::Permanent;

    EXPECT_EQ(RunOn(SelectionAction::Delete, {0}, QString()), 1);

    EXPECT_EQ(log.lines, QStringList{"Finished, files processed: 1 (deleted permanently, 64 Bytes)"});
    EXPECT_TRUE(QDir(source).isEmpty());
    // A permanent deletion never creates the trash folder.
    EXPECT_FALSE(QFileInfo::exists(trash));
}

TEST_F(SelectionOperationTest, AVolumeWithoutATrashStopsAtTheFirstArchive)
{
    test::ScopedTmpfs tmpfs(source, QStringLiteral("1m"));
    if (!tmpfs.IsMounted())
        GTEST_SKIP() << tmpfs.SkipReason();
    SetRows({"a", "b"});
    const QList<QByteArray> archives{AddArchive("a"), AddArchive("b")};
    // The tmpfs is remounted read-only after the archives are written, so deleting from it finds
    // no trash on that volume and the run stops at a.
    ASSERT_EQ(mount("tmpfs", QFile::encodeName(source).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr), 0);

    EXPECT_EQ(RunOn(SelectionAction::Delete, {0, 1}, QString()), 0);

    ASSERT_EQ(log.lines.size(), 3);
    EXPECT_TRUE(log.lines[0].startsWith("Failed: a.7z: no trash on the volume of ")) << log.lines[0].toStdString();
    EXPECT_TRUE(log.lines[1].startsWith("Error: " + source + ": no trash on the volume of "));
    EXPECT_EQ(log.lines[2], "Finished, files processed: 0 (moved to the trash, 0 Bytes)");
    EXPECT_EQ(progress.positions.back(), 1);
    test::ExpectEachArchiveOnce({source}, archives);
}

// The picker gives a folder without its trailing delimiter.
TEST_F(SelectionOperationTest, DestinationWithoutTrailingDelimiterIsTheFolderItself)
{
    SetRows({"a"});
    const QByteArray a = AddArchive("a");

    // output ends with a delimiter, as the fixture's path joins show, while dir.filePath("output")
    // does not; both must name the same folder.
    EXPECT_EQ(RunOn(SelectionAction::Move, {0}, dir.filePath("output")), 1);

    test::ExpectEachArchiveOnce({output}, {a});
}

TEST(CountSelectionSize, AddsTheSelectedPresentMachinesWithinTheList)
{
    RomTable rows;
    // 5'000'000'000 does not fit in 32 bits, so the total must be summed in 64 bits.
    const std::int64_t sizes[] = {5'000'000'000, 7, 11, 13};
    for (const std::int64_t size : sizes) {
        rows.Append({});
        rows.SetArchive(rows.size() - 1, size, QString());
    }
    rows.ClearArchive(3); // its archive is gone: its size no longer counts

    // Row 2 is counted once, row 3 has no archive and row 4 is past the end: 5'000'000'000 + 11 =
    // 5'000'000'011 over 2 rows.
    const SelectionSize size = CountSelectionSize(rows, {2, 0, 2, 3, 4});
    EXPECT_EQ(size.totalBytes, 5'000'000'011);
    EXPECT_EQ(size.rows, 2u);

    const SelectionSize none = CountSelectionSize(rows, {});
    EXPECT_EQ(none.totalBytes, 0);
    EXPECT_EQ(none.rows, 0u);
}

} // namespace
} // namespace quarvel
