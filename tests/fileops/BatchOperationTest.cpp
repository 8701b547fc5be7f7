/*
 * Tests RunBatchOperation across its four operations on real folders in a per-test directory. Each
 * test has its own source, output and trash folders, recording log, progress and pump sinks, and a
 * cancel flag. RunOn turns names into ArchiveItems through ArchiveLocations and opens an
 * OperationJournal in the test folder. It then wraps the given FileActions in JournaledActions and
 * runs the batch. Cases check the log lines, the outcome counts and, through
 * ExpectEachArchiveOnce, that every archive ends up in exactly one place. Cases that need a tmpfs
 * mount, a closed folder, enforced permissions or an immutable flag skip when the machine cannot
 * provide it.
 */
#include "fileops/BatchOperation.h"
#include "ArchiveChecks.h"
#include "ClosedFolder.h"
#include "PermissionsEnforced.h"
#include "ScopedTmpfs.h"
#include "fileops/ArchiveLocations.h"
#include "fileops/CancelFlag.h"
#include "fileops/JournalFile.h"
#include "fileops/JournalFolder.h"
#include "fileops/OperationJournal.h"
#include "support/NamedCases.h"
#include "support/QtPrinters.h"
#include "support/RecordingSinks.h"
#include "support/TestFiles.h"
#include "text/SizeText.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quarvel {
namespace {

using test::PrintTo;

class BatchOperationTest : public test::ArchiveFoldersTest {
protected:
    // Content is keyed on the full file name, so a.7z and a.zip differ and every archive can be
    // told apart.
    QByteArray AddArchive(const QString& name, const QString& extension = QStringLiteral("7z"))
    {
        const QByteArray bytes = test::ArchiveBytes(name + u'.' + extension);
        test::WriteFile(source + name + u'.' + extension, bytes);
        return bytes;
    }

    // Each name gets its list index and the file name ArchiveName builds with the extension; a
    // name without a file on disk is still passed to the run. The journal is titled after the
    // operation and records source and destination.
    BatchOutcome RunOn(BatchOperation operation, const QStringList& names, const QString& destination,
                       const QString& extension = QStringLiteral("7z"), const FileActions& actions = FileActions())
    {
        const ArchiveLocations locations{source, extension, destination};
        ArchiveItems archives;
        for (const QString& name : names)
            archives.push_back({std::size_t(archives.size()), locations.ArchiveName(name)});
        OperationJournal journal(dir.filePath("journals"),
                                 JournalHeader{BatchOperationInfo::Of(operation).Title(), "t", source, destination});
        JournaledActions journaled(journal, deletion, actions, TrashCan(trash));
        return RunBatchOperation(operation, archives, locations, cancel, log, progress, pump, journaled);
    }

    // Folder paths end in '/', so archive names are appended directly.
    QString source = Folder("source");
    QString output = Folder("output");
    // Deletions go to a trash of the test's own, as they go to the user's.
    QString trash = dir.filePath("data/Trash");
    // Trash by default; APermanentDeletionUnlinksAndSaysSo switches it to Permanent.
    Deletion deletion = Deletion::ToTrash;
    CancelFlag cancel;
    test::RecordingLog log;
    test::RecordingProgress progress;
    test::CountingPump pump;
};

// For example, Numbered("c", 3) gives c0, c1, c2.
QStringList Numbered(const QString& prefix, int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names.append(prefix + QString::number(i));
    return names;
}

TEST_F(BatchOperationTest, OffersTheFourOperationsInOrder)
{
    QStringList titles;
    for (const BatchOperationInfo& info : BatchOperationTable)
        titles.append(info.Title());
    EXPECT_EQ(titles, QStringList({"Delete clone files", "Move clone files", "Move non-clones", "Copy non-clones"}));
}

// Expected first and last log lines, and whether each archive is still in the source and whether
// it arrives in the output.
struct OperationCase {
    const char* name;
    BatchOperation operation;
    const char* startLine;
    const char* finalLine;
    bool staysInSource;
    bool arrivesInOutput;
};

class EachOperation : public BatchOperationTest, public ::testing::WithParamInterface<OperationCase> { };

TEST_P(EachOperation, ActsOnEveryPresentArchiveAndCountsIt)
{
    const OperationCase& c = GetParam();
    std::vector<QByteArray> bytes{AddArchive("a"), AddArchive("b"), AddArchive("c")};

    // "gone" has no archive: it gets no log line and is not counted, so done is 3 out of four
    // names.
    const BatchOutcome outcome = RunOn(c.operation, {"a", "gone", "b", "c"}, output);

    EXPECT_EQ(log.lines, QStringList({c.startLine, c.finalLine}));
    EXPECT_EQ(outcome.done, 3);
    EXPECT_FALSE(outcome.cancelled);
    // The maximum is the last index of the four names (3). Positions stay empty because fewer than
    // a hundred names never move the progress.
    EXPECT_EQ(progress.maxima, std::vector<int>{3});
    EXPECT_TRUE(progress.positions.empty());
    EXPECT_EQ(pump.calls, 0);
    const QStringList names{"a", "b", "c"};
    for (qsizetype i = 0; i < names.size(); ++i) {
        EXPECT_EQ(QFileInfo::exists(source + names[i] + ".7z"), c.staysInSource) << names[i].toStdString();
        EXPECT_EQ(QFileInfo::exists(output + names[i] + ".7z"), c.arrivesInOutput) << names[i].toStdString();
        if (c.arrivesInOutput) {
            EXPECT_EQ(test::ReadFile(output + names[i] + ".7z"), bytes[std::size_t(i)]);
        }
    }
    // No leftover temporary copy in the output folder.
    EXPECT_TRUE(QDir(output).entryList(QDir::Hidden | QDir::Files).filter(TemporaryCopySuffix).isEmpty());
    if (c.operation == BatchOperation::DeleteClones)
        test::ExpectEachArchiveOnce({trash + "/files"}, {bytes.begin(), bytes.end()});
}

INSTANTIATE_TEST_SUITE_P(
    Operations, EachOperation,
    ::testing::Values(OperationCase{"DeleteClones", BatchOperation::DeleteClones, "Deleting clones..",
                                    "Done, 3 clones deleted (moved to the trash, 192 Bytes)", false, false},
                      OperationCase{"MoveClones", BatchOperation::MoveClones, "Moving clones..",
                                    "Done, 3 clones moved.", false, true},
                      OperationCase{"MoveOriginals", BatchOperation::MoveOriginals, "Moving originals..",
                                    "Done, 3 originals moved.", false, true},
                      OperationCase{"CopyOriginals", BatchOperation::CopyOriginals, "Copying originals..",
                                    "Done, 3 originals copied.", true, true}),
    test::CaseName());

TEST_F(BatchOperationTest, EmptyListLogsStartAndZeroAndLeavesTheProgressAlone)
{
    const QStringList finalLines{"Done, 0 clones deleted (moved to the trash, 0 Bytes)", "Done, 0 clones moved.",
                                 "Done, 0 originals moved.", "Done, 0 originals copied."};
    // Runs each operation in table order, so the index also picks its expected final line.
    for (std::size_t i = 0; i < BatchOperationTable.size(); ++i) {
        log.lines.clear();
        EXPECT_EQ(RunOn(BatchOperationTable[i].operation, {}, output).done, 0);
        ASSERT_EQ(log.lines.size(), 2);
        EXPECT_EQ(log.lines[1], finalLines[qsizetype(i)]);
    }
    // An empty list never sets a maximum.
    EXPECT_TRUE(progress.maxima.empty());
    EXPECT_TRUE(progress.positions.empty());
}

struct CadenceCase {
    const char* name;
    int names;
    std::vector<int> positions;
};

class Cadence : public BatchOperationTest, public ::testing::WithParamInterface<CadenceCase> { };

// Names without an archive count towards the pump as much as those with one.
TEST_P(Cadence, PumpsAndMovesTheProgressEveryHundredNames)
{
    const CadenceCase& c = GetParam();

    RunOn(BatchOperation::DeleteClones, Numbered("gone", c.names), QString());

    // The maximum is the last index, for example 249 for 250 names.
    EXPECT_EQ(progress.maxima, std::vector<int>{c.names - 1});
    EXPECT_EQ(progress.positions, c.positions);
    EXPECT_EQ(pump.calls, int(c.positions.size()));
}

INSTANTIATE_TEST_SUITE_P(Cases, Cadence,
                         ::testing::Values(CadenceCase{"NinetyNineNamesNeverPump", 99, {}},
                                           CadenceCase{"TwoHundredFiftyNames", 250, {99, 199}}),
                         test::CaseName());

TEST_F(BatchOperationTest, CancelThroughThePumpStopsBeforeTheNextName)
{
    const QStringList names = Numbered("c", 1000);
    for (const QString& name : names)
        AddArchive(name);
    // The third pump call follows name index 299, so exactly 300 archives (c0 to c299) are done
    // before the cancel takes hold.
    pump.onCall = [&](int call) {
        if (call == 3)
            cancel.Request();
    };

    const BatchOutcome outcome = RunOn(BatchOperation::DeleteClones, names, QString());

    EXPECT_EQ(log.lines, QStringList({"Deleting clones..", "Operation cancelled.",
                                      "Done, 300 clones deleted (moved to the trash, " + FormatSize(300 * 64) + ")"}));
    EXPECT_EQ(outcome.done, 300);
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_EQ(QDir(source).entryList(QDir::Files).size(), 700);
    EXPECT_FALSE(QFileInfo::exists(source + "c299.7z"));
    // The first name after the cancel is left with its original bytes.
    EXPECT_EQ(test::ReadFile(source + "c300.7z"), test::ArchiveBytes("c300.7z"));
}

TEST_F(BatchOperationTest, ANewRunClearsAnEarlierCancel)
{
    AddArchive("a");
    // The flag is already set when the run starts, yet one archive is done, so a run starts by
    // clearing an earlier request.
    cancel.Request();

    EXPECT_EQ(RunOn(BatchOperation::DeleteClones, {"a"}, QString()).done, 1);
}

// Events handled in the pump may refill the list the run was given; the run keeps to its names.
TEST_F(BatchOperationTest, WalkKeepsTheNamesItStartedWith)
{
    ArchiveItems archives;
    for (const QString& name : Numbered("c", 150)) {
        AddArchive(name);
        archives.push_back({archives.size(), name + QStringLiteral(".7z")});
    }
    // Empties the caller's list on every pump call; the count of 150 shows the run does not follow
    // that change.
    pump.onCall = [&](int) { archives.clear(); };

    OperationJournal journal(dir.filePath("journals"), JournalHeader{"Delete clone files", "t", source, QString()});
    JournaledActions journaled(journal, deletion, FileActions(), TrashCan(trash));

    EXPECT_EQ(RunBatchOperation(BatchOperation::DeleteClones, archives, ArchiveLocations{source, "7z", QString()},
                                cancel, log, progress, pump, journaled)
                  .done,
              150);
}

TEST_F(BatchOperationTest, CopyOverwritesAnExistingArchiveAndCountsIt)
{
    const QByteArray bytes = AddArchive("a");
    // The output already holds different content under the same name; the copy replaces it.
    test::WriteFile(output + "a.7z", test::ArchiveBytes("older"));

    EXPECT_EQ(RunOn(BatchOperation::CopyOriginals, {"a"}, output).done, 1);

    EXPECT_EQ(log.lines.last(), "Done, 1 originals copied.");
    EXPECT_EQ(test::ReadFile(output + "a.7z"), bytes);
}

TEST_F(BatchOperationTest, MoveOntoAnExistingArchiveKeepsBoth)
{
    // Both move operations. Each round removes the older file at the end so the next round starts
    // clean, and AddArchive rewrites a.7z in the source.
    for (const BatchOperation operation : {BatchOperation::MoveClones, BatchOperation::MoveOriginals}) {
        log.lines.clear();
        const QList<QByteArray> archives{AddArchive("a"), test::ArchiveBytes("older")};
        test::WriteFile(output + "a.7z", archives[1]);

        // A move never overwrites: the run logs the errno text and counts nothing.
        EXPECT_EQ(RunOn(operation, {"a"}, output).done, 0);

        ASSERT_EQ(log.lines.size(), 3);
        EXPECT_EQ(log.lines[1], "Error: can't move " + source + "a.7z: File exists");
        EXPECT_TRUE(log.lines[2].startsWith("Done, 0 "));
        // Both the source archive and the older one are still there, each once.
        test::ExpectEachArchiveOnce({source, output}, archives);
        QFile::remove(output + "a.7z");
    }
}

TEST_F(BatchOperationTest, SourceTypeZipPassesOver7zArchives)
{
    const QByteArray a = AddArchive("a");
    const QByteArray b = AddArchive("b", "zip");

    // With source type zip, a.7z is never looked at; only b.zip moves.
    EXPECT_EQ(RunOn(BatchOperation::MoveClones, {"a", "b"}, output, "zip").done, 1);

    test::ExpectEachArchiveOnce({source}, {a});
    test::ExpectEachArchiveOnce({output}, {b});
}

TEST_F(BatchOperationTest, DeletingNeverReadsTheOutputFolder)
{
    // Covers no folder chosen and a folder that does not exist, both of which stop a move or copy
    // in UnusableOutputFolder.
    for (const QString& destination : {QString(), dir.filePath("none/")}) {
        log.lines.clear();
        AddArchive("a");

        EXPECT_EQ(RunOn(BatchOperation::DeleteClones, {"a"}, destination).done, 1);

        EXPECT_EQ(log.lines,
                  QStringList({"Deleting clones..", "Done, 1 clones deleted (moved to the trash, 64 Bytes)"}));
    }
}

// A folder named like an archive is no archive at all; a FIFO is one that cannot be acted on.
TEST_F(BatchOperationTest, FifoIsAnErrorAndFolderIsPassedOverAndBothStay)
{
    // A FIFO under an archive's name.
    ASSERT_EQ(mkfifo(QFile::encodeName(source + "a.7z").constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkpath(source + "b.7z"));

    // The FIFO gives an error line in both runs, while the folder named b.7z is passed over
    // without one.
    EXPECT_EQ(RunOn(BatchOperation::DeleteClones, {"a", "b"}, QString()).done, 0);
    EXPECT_EQ(RunOn(BatchOperation::MoveClones, {"a", "b"}, output).done, 0);

    EXPECT_EQ(log.lines,
              QStringList({"Deleting clones..", "Error: can't delete " + source + "a.7z: Not a regular file",
                           "Done, 0 clones deleted (moved to the trash, 0 Bytes)", "Moving clones..",
                           "Error: can't move " + source + "a.7z: Not a regular file", "Done, 0 clones moved."}));
    EXPECT_TRUE(QFileInfo(source + "a.7z").exists());
    EXPECT_TRUE(QFileInfo(source + "b.7z").isDir());
    EXPECT_TRUE(QDir(output).isEmpty());
}

// A line break in a path would split its line in two: control characters are shown, never written.
TEST_F(BatchOperationTest, ControlCharactersInPathsAreShownOnTheirLine)
{
    // Reassigning source makes AddArchive write into the new folder, whose name holds a line
    // break; output stays as it was.
    source = Folder("line\nbreak");
    const QList<QByteArray> archives{AddArchive("a"), test::ArchiveBytes("older")};
    test::WriteFile(output + "a.7z", archives[1]);

    RunOn(BatchOperation::MoveClones, {"a"}, output);

    // value(1) gives an empty string rather than failing if the error line is missing; the line
    // break is expected as \x0a.
    EXPECT_EQ(log.lines.value(1), "Error: can't move " + dir.path() + "/line\\x0abreak/a.7z: File exists");
}

struct FolderCase {
    const char* name;
    const char* outputFolder; // inside the test's folder, or empty for none chosen
    const char* errorLine; // completed with the output folder when it ends in a space
};

class UnusableOutputFolder : public BatchOperationTest, public ::testing::WithParamInterface<FolderCase> { };

// Rather than write into the current folder, or beside the one meant.
TEST_P(UnusableOutputFolder, LogsOneErrorLineAndTouchesNothing)
{
    const FolderCase& c = GetParam();
    // An empty outputFolder stands for none chosen and becomes an empty QString.
    const QString folder = *c.outputFolder ? dir.filePath(c.outputFolder) : QString();
    // For "Missing" this gives "Error: can't find output folder " followed by the test folder's
    // none/ path.
    const QString errorLine = QString::fromLatin1(c.errorLine) + (QString(c.errorLine).endsWith(u' ') ? folder : "");
    const QByteArray a = AddArchive("a");

    for (const BatchOperation operation :
         {BatchOperation::MoveClones, BatchOperation::MoveOriginals, BatchOperation::CopyOriginals}) {
        log.lines.clear();
        EXPECT_EQ(RunOn(operation, {"a"}, folder).done, 0);
        // Only the error line, not even the start line, and done is 0.
        EXPECT_EQ(log.lines, QStringList{errorLine});
    }

    EXPECT_TRUE(progress.maxima.empty());
    EXPECT_EQ(pump.calls, 0);
    test::ExpectEachArchiveOnce({source, output}, {a});
}

INSTANTIATE_TEST_SUITE_P(Cases, UnusableOutputFolder,
                         ::testing::Values(FolderCase{"Empty", "", "Error: no output folder chosen."},
                                           FolderCase{"Missing", "none/", "Error: can't find output folder "}),
                         test::CaseName());

// Naming the source as output fails per name, and the run goes on to the next name instead of
// stopping.
TEST_F(BatchOperationTest, SourceFolderAsOutputIsAnErrorPerName)
{
    const QList<QByteArray> archives{AddArchive("a"), AddArchive("b")};

    EXPECT_EQ(RunOn(BatchOperation::MoveClones, {"a", "b"}, source).done, 0);
    EXPECT_EQ(RunOn(BatchOperation::CopyOriginals, {"a", "b"}, source).done, 0);

    const QString itself = QStringLiteral(": Source and destination are the same file");
    EXPECT_EQ(log.lines, QStringList({"Moving clones..", "Error: can't move " + source + "a.7z" + itself,
                                      "Error: can't move " + source + "b.7z" + itself, "Done, 0 clones moved.",
                                      "Copying originals..", "Error: can't copy " + source + "a.7z" + itself,
                                      "Error: can't copy " + source + "b.7z" + itself, "Done, 0 originals copied."}));
    test::ExpectEachArchiveOnce({source}, archives);
}

struct ClosedFolderCase {
    const char* name;
    BatchOperation operation;
    bool sourceClosed; // else the output folder
    test::FolderClosing closing;
    const char* errorPrefix;
    const char* finalLine;
    const char* reason;
};

class BatchIntoClosedFolder : public BatchOperationTest, public ::testing::WithParamInterface<ClosedFolderCase> { };

// Each archive would fail for the folder's reason, each with its own line: the first says it for all.
TEST_P(BatchIntoClosedFolder, StopsAtTheFirstFailureNamingTheFolderAndTheReason)
{
    const ClosedFolderCase& c = GetParam();
    const QList<QByteArray> archives{AddArchive("a"), AddArchive("b"), AddArchive("c")};
    const QString folder = c.sourceClosed ? source : output;
    const test::ClosedFolder closed(folder, c.closing);
    // Closing can fail, for example under root or without mount rights, so the case is skipped.
    if (!closed.IsClosed())
        GTEST_SKIP() << closed.SkipReason();

    const BatchOutcome outcome = RunOn(c.operation, {"a", "b", "c"}, output);

    const QString reason = QString::fromLatin1(c.reason);
    // mid(1) drops the start line. The first failure is followed by a line for the folder and then
    // the final line; b and c are never tried.
    EXPECT_EQ(log.lines.mid(1), QStringList({c.errorPrefix + source + "a.7z: " + reason,
                                             "Error: " + folder + ": " + reason, c.finalLine}));
    // Only the one archive that was tried counts as failed.
    EXPECT_EQ(outcome.failed, 1);
    test::ExpectEachArchiveOnce({source, output}, archives);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BatchIntoClosedFolder,
    ::testing::Values(ClosedFolderCase{"CopyOntoReadOnlyFileSystem", BatchOperation::CopyOriginals, false,
                                       test::FolderClosing::ReadOnlyMount, "Error: can't copy ",
                                       "Done, 0 originals copied.", "Read-only file system"},
                      ClosedFolderCase{"MoveOntoReadOnlyFileSystem", BatchOperation::MoveClones, false,
                                       test::FolderClosing::ReadOnlyMount, "Error: can't move ",
                                       "Done, 0 clones moved.", "Read-only file system"},
                      ClosedFolderCase{"MoveIntoReadOnlyFolder", BatchOperation::MoveOriginals, false,
                                       test::FolderClosing::ReadOnlyFolder, "Error: can't move ",
                                       "Done, 0 originals moved.", "Operation not permitted"},
                      ClosedFolderCase{"CopyIntoFolderClosedToTheUser", BatchOperation::CopyOriginals, false,
                                       test::FolderClosing::ClosedToTheUser, "Error: can't copy ",
                                       "Done, 0 originals copied.", "Permission denied"},
                      ClosedFolderCase{"DeleteFromReadOnlyFolder", BatchOperation::DeleteClones, true,
                                       test::FolderClosing::ReadOnlyFolder, "Error: can't delete ",
                                       "Done, 0 clones deleted (moved to the trash, 0 Bytes)",
                                       "Operation not permitted"},
                      ClosedFolderCase{"MoveOutOfFolderClosedToTheUser", BatchOperation::MoveClones, true,
                                       test::FolderClosing::ClosedToTheUser, "Error: can't move ",
                                       "Done, 0 clones moved.", "Permission denied"}),
    test::CaseName());

TEST_F(BatchOperationTest, UnreadableArchiveFailsAloneAndTheRunGoesOn)
{
    const QList<QByteArray> archives{AddArchive("a"), AddArchive("b"), AddArchive("c")};
    // Access is removed before checking enforcement; a process that passes over permissions would
    // read the file anyway, so the case skips.
    ASSERT_EQ(chmod(QFile::encodeName(source + "b.7z").constData(), 0), 0);
    const test::PermissionsEnforced enforced;
    if (!enforced.IsEnforced())
        GTEST_SKIP() << enforced.SkipReason();

    EXPECT_EQ(RunOn(BatchOperation::CopyOriginals, {"a", "b", "c"}, output).done, 2);

    EXPECT_EQ(log.lines, QStringList({"Copying originals..", "Error: can't copy " + source + "b.7z: Permission denied",
                                      "Done, 2 originals copied."}));
    EXPECT_EQ(test::ReadFile(output + "a.7z"), archives[0]);
    EXPECT_EQ(test::ReadFile(output + "c.7z"), archives[2]);
    EXPECT_FALSE(QFileInfo::exists(output + "b.7z"));
}

struct OutputMovedCase {
    const char* name;
    BatchOperation operation;
    bool otherFileSystem; // the output folder on a file system of its own, for a move across
    bool replaced; // a new, empty folder takes the output folder's name
};

class OutputMovedAway : public BatchOperationTest, public ::testing::WithParamInterface<OutputMovedCase> { };

// The copy in progress lands where its folder went; the run goes on into whatever folder has the name, and
// stops where none has. No temporary copy is left anywhere.
TEST_P(OutputMovedAway, DuringTheFirstCopyLeavesEachArchiveOnceAndNoTemporaryCopy)
{
    const OutputMovedCase& c = GetParam();
    // A tmpfs is mounted only when the output folder must lie on another file system.
    std::optional<test::ScopedTmpfs> tmpfs;
    if (c.otherFileSystem) {
        // The second Folder("mount") call returns the same path, now the mount point.
        tmpfs.emplace(Folder("mount"), QStringLiteral("1m"));
        if (!tmpfs->IsMounted())
            GTEST_SKIP() << tmpfs->SkipReason();
    }
    const QString parent = c.otherFileSystem ? Folder("mount") : dir.path() + u'/';
    const QString target = parent + "target/";
    const QString away = parent + "away/";
    ASSERT_TRUE(QDir().mkpath(target));
    const QList<QByteArray> archives{AddArchive("a"), AddArchive("b"), AddArchive("c")};
    // Called during the first archive's transfer: it renames the output folder away once, since
    // later calls find away present, and may put an empty folder under the old name. Returning
    // true lets the transfer go on.
    const FileActions moveOutputAway([&](qint64) {
        if (!QFileInfo::exists(away)) {
            EXPECT_TRUE(QDir().rename(target, away));
            if (c.replaced) {
                EXPECT_TRUE(QDir().mkpath(target));
            }
        }
        return true;
    });

    RunOn(c.operation, {"a", "b", "c"}, target, "7z", moveOutputAway);

    const QList<QByteArray> rest{archives[1], archives[2]};
    // A copy leaves every archive in the source; a move removes those it finishes.
    const bool copies = !BatchOperationInfo::Of(c.operation).RemovesFromSource();
    // The first archive followed its folder to the new name.
    test::ExpectEachArchiveOnce({away}, {archives[0]});
    if (c.replaced) {
        test::ExpectEachArchiveOnce({target}, rest);
        test::ExpectEachArchiveOnce({source}, copies ? archives : QList<QByteArray>{});
    } else {
        // With no folder under the name, b fails with ENOENT and the run stops, so c is never
        // tried and a move leaves b and c in the source.
        test::ExpectEachArchiveOnce({source}, copies ? archives : rest);
        const QString verb = copies ? "copy " : "move ";
        EXPECT_EQ(log.lines.mid(1, 2), QStringList({"Error: can't " + verb + source + "b.7z: No such file or directory",
                                                    "Error: " + target + ": No such file or directory"}));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, OutputMovedAway,
                         ::testing::Values(OutputMovedCase{"Copy", BatchOperation::CopyOriginals, false, false},
                                           OutputMovedCase{"MoveAcross", BatchOperation::MoveClones, true, false},
                                           OutputMovedCase{"CopyReplaced", BatchOperation::CopyOriginals, false, true},
                                           OutputMovedCase{"MoveAcrossReplaced", BatchOperation::MoveOriginals, true,
                                                           true}),
                         test::CaseName());

// A run killed in the middle of a copy left its temporary copy; the next run in that folder clears it away.
TEST_F(BatchOperationTest, ClearsAwayWhatKilledRunsLeftInItsFolders)
{
    // A leftover named as a killed run's temporary copy would be.
    const QString leftover = QStringLiteral(".a.7z.0123abcd.quarvel-tmp");
    for (const BatchOperationInfo& info : BatchOperationTable) {
        const BatchOperation operation = info.operation;
        test::WriteFile(source + leftover, "left behind");
        test::WriteFile(output + leftover, "left behind");

        // An empty list is enough: the clearing happens even with nothing to act on.
        RunOn(operation, {}, output);

        EXPECT_FALSE(QFileInfo::exists(source + leftover));
        // DeleteClones never reads the output folder, so only there does the leftover in the
        // output survive.
        EXPECT_EQ(QFileInfo::exists(output + leftover), operation == BatchOperation::DeleteClones);
    }
}

TEST_F(BatchOperationTest, FailureHalfwayAcrossFileSystemsCostsThatNameAlone)
{
    // With the output on its own tmpfs, a move must copy across file systems, which calls
    // FileActions.
    test::ScopedTmpfs tmpfs(output, QStringLiteral("16m"));
    if (!tmpfs.IsMounted())
        GTEST_SKIP() << tmpfs.SkipReason();
    const QList<QByteArray> archives{AddArchive("a"), AddArchive("b"), AddArchive("c")};
    int copies = 0;
    // Fails the second copy only; the other two go through.
    const FileActions failSecondCopy([&](qint64) { return ++copies != 2; });

    EXPECT_EQ(RunOn(BatchOperation::MoveClones, {"a", "b", "c"}, output, "7z", failSecondCopy).done, 2);

    // b is reported with an I/O error, stays in the source and leaves nothing in the output.
    EXPECT_EQ(log.lines, QStringList({"Moving clones..", "Error: can't move " + source + "b.7z: Input/output error",
                                      "Done, 2 clones moved."}));
    test::ExpectEachArchiveOnce({source}, {archives[1]});
    test::ExpectEachArchiveOnce({output}, {archives[0], archives[2]});
}

// An archive that may not be renamed (an immutable one) fails alone: its folder and the trash still serve the rest.
TEST_F(BatchOperationTest, AnArchiveTheTrashCannotTakeFailsAloneAndTheRunGoesOn)
{
    const QList<QByteArray> archives{AddArchive("a"), AddArchive("b"), AddArchive("c")};
    // If open fails, the descriptor is -1, the ioctl below fails, and the case skips.
    const int descriptor = open(QFile::encodeName(source + "b.7z").constData(), O_RDONLY | O_CLOEXEC);
    int flags = 0;
    // The comma operator sets the immutable bit in flags and then writes it back; without the
    // right to set it, the case skips.
    const bool immutable = ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0
                           && (flags |= FS_IMMUTABLE_FL, ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0);
    // Clears the flag again on every way out, so the test folder can still be removed.
    const auto mutableAgain = qScopeGuard([&] {
        flags &= ~FS_IMMUTABLE_FL;
        ioctl(descriptor, FS_IOC_SETFLAGS, &flags);
        close(descriptor);
    });
    if (!immutable)
        GTEST_SKIP() << "cannot make an archive immutable here";

    const BatchOutcome outcome = RunOn(BatchOperation::DeleteClones, {"a", "b", "c"}, QString());

    EXPECT_EQ(log.lines,
              QStringList({"Deleting clones..", "Error: can't delete " + source + "b.7z: Operation not permitted",
                           "Done, 2 clones deleted (moved to the trash, 128 Bytes)"}));
    EXPECT_FALSE(outcome.stopped);
    test::ExpectEachArchiveOnce({source}, {archives[1]});
    test::ExpectEachArchiveOnce({trash + "/files"}, {archives[0], archives[2]});
    // Only the trashed archives get trashinfo files.
    EXPECT_EQ(QDir(trash + "/info").entryList(QDir::Files), QStringList({"a.7z.trashinfo", "c.7z.trashinfo"}));
}

TEST_F(BatchOperationTest, APermanentDeletionUnlinksAndSaysSo)
{
    AddArchive("a");
    AddArchive("b");
    deletion = Deletion::Permanent;

    EXPECT_EQ(RunOn(BatchOperation::DeleteClones, {"a", "b"}, QString()).done, 2);

    EXPECT_EQ(log.lines.last(), "Done, 2 clones deleted (deleted permanently, 128 Bytes)");
    EXPECT_TRUE(QDir(source).isEmpty());
    // A permanent deletion never creates the trash folder.
    EXPECT_FALSE(QFileInfo::exists(trash));
}

// Every archive after the first would meet the same volume without a trash.
TEST_F(BatchOperationTest, AVolumeWithoutATrashKeepsEveryArchiveAndStopsAtTheFirst)
{
    test::ScopedTmpfs tmpfs(source, QStringLiteral("1m"));
    if (!tmpfs.IsMounted())
        GTEST_SKIP() << tmpfs.SkipReason();
    const QList<QByteArray> archives{AddArchive("a"), AddArchive("b"), AddArchive("c")};
    // Remounting read-only after the archives are written leaves no way to make the volume's trash
    // folder.
    ASSERT_EQ(mount("tmpfs", QFile::encodeName(source).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr), 0);

    const BatchOutcome outcome = RunOn(BatchOperation::DeleteClones, {"a", "b", "c"}, QString());

    // chopped(1) drops the trailing '/' from source; the per-user trash folder name ends in the
    // real user id.
    const QString reason = "no trash on the volume of " + source.chopped(1) + ": can't make " + source + ".Trash-"
                           + QString::number(getuid()) + ": Read-only file system";
    EXPECT_EQ(log.lines, QStringList({"Deleting clones..", "Error: can't delete " + source + "a.7z: " + reason,
                                      "Error: " + source + ": " + reason,
                                      "Done, 0 clones deleted (moved to the trash, 0 Bytes)"}));
    // The run is marked stopped, and only the first archive counts as failed.
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(outcome.failed, 1);
    test::ExpectEachArchiveOnce({source}, archives);
}

TEST_F(BatchOperationTest, TheJournalNamesEveryArchiveDoneAndNoOther)
{
    AddArchive("a");
    AddArchive("b");
    // b collides with an existing file and gone has no archive, so only a is moved and journalled.
    test::WriteFile(output + "b.7z", "older");

    RunOn(BatchOperation::MoveClones, {"a", "b", "gone"}, output);

    const QStringList journals = JournalFolder::Journals(dir.filePath("journals"));
    ASSERT_EQ(journals.size(), 1);
    const JournalFile journal = JournalFile::Read(journals[0]);
    ASSERT_EQ(journal.entries.size(), 1u);
    EXPECT_EQ(journal.entries[0].action, JournalAction::Move);
    // The journal records canonical paths.
    EXPECT_EQ(journal.entries[0].source, QDir(source).canonicalPath() + "/a.7z");
    EXPECT_EQ(journal.entries[0].target, QDir(output).canonicalPath() + "/a.7z");
    EXPECT_EQ(journal.entries[0].stamp, FileStamp::Of(output + "a.7z"));
    EXPECT_EQ(journal.header.operation, "Move clone files");
}

// An archive acted on but not recorded could not be undone; none follows it.
TEST_F(BatchOperationTest, AJournalThatCannotBeWrittenStopsTheRun)
{
    // A 4k tmpfs for the journals fills up partway through the hundred moves.
    test::ScopedTmpfs full(dir.filePath("journals"), QStringLiteral("4k"));
    if (!full.IsMounted())
        GTEST_SKIP() << full.SkipReason();
    QList<QByteArray> archives;
    for (const QString& name : Numbered("m", 100))
        archives.append(AddArchive(name));

    const BatchOutcome outcome = RunOn(BatchOperation::MoveClones, Numbered("m", 100), output);

    EXPECT_TRUE(outcome.stopped);
    EXPECT_GT(outcome.done, 0);
    EXPECT_LT(outcome.done, 100);
    ASSERT_EQ(log.lines.size(), 3);
    EXPECT_TRUE(log.lines[1].startsWith("Error: can't write the journal "));
    EXPECT_TRUE(log.lines[1].endsWith(": No space left on device")) << log.lines[1].toStdString();
    // No archive was moved beyond those counted as done, and each archive is still in exactly one
    // folder.
    EXPECT_EQ(QDir(output).entryList(QDir::Files).size(), outcome.done);
    test::ExpectEachArchiveOnce({source, output}, archives);
}

} // namespace
} // namespace quarvel
