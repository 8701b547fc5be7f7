/*
 * Tests undoing an operation journal. Each test puts archives in a source folder and moves, copies
 * or deletes them through JournaledActions, which record each step in an OperationJournal. Some
 * tests then change the files behind the journal's back. Each test then runs UndoJournal and
 * checks the returned counts, the log lines and what is left on disk. Actions() must come before
 * Undo(), because Undo() reads the path of the journal that Actions() made. Failures() collects
 * the "Not undone: " lines, one per action that could not be undone.
 */
#include "fileops/JournalUndo.h"
#include "ArchiveChecks.h"
#include "ScopedTmpfs.h"
#include "fileops/CancelFlag.h"
#include "fileops/JournalFile.h"
#include "fileops/JournaledActions.h"
#include "fileops/OperationJournal.h"
#include "support/NamedCases.h"
#include "support/RecordingSinks.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

namespace quarvel {
namespace {

using test::PrintTo;

class JournalUndoTest : public test::ArchiveFoldersTest {
protected:
    // The name is used as given, extension included; the bytes are returned so the test can later
    // check that exactly these bytes come back.
    QByteArray AddArchive(const QString& name)
    {
        const QByteArray bytes = test::ArchiveBytes(name);
        test::WriteFile(source + name, bytes);
        return bytes;
    }

    // An operation's journal, written by the actions as an operation writes it.
    JournaledActions& Actions(Deletion deletion = Deletion::ToTrash)
    {
        // The header's operation name and time come back in the first undo log line, "Undoing
        // \"Test\" of ...", and its folders are the fixture's source and output.
        journal = std::make_unique<OperationJournal>(
            dir.filePath("journals"), JournalHeader{"Test", "2025-03-01T10:00:00.000+01:00", source, output});
        // The actions record into *journal, and with Deletion::ToTrash they send deletions to the
        // fixture's trash, which Undo() is given too.
        actions = std::make_unique<JournaledActions>(*journal, deletion, FileActions(), trash);
        return *actions;
    }

    // Undo() dereferences journal, so calling it before Actions() is undefined; it gets the same
    // trash so that trashed entries are looked for there.
    UndoOutcome Undo() { return UndoJournal(journal->Path(), cancel, log, progress, pump, trash); }

    // QStringList::filter keeps every line that contains the text, not only lines that begin with
    // it.
    QStringList Failures() const { return log.lines.filter(QStringLiteral("Not undone: ")); }

    QString source = Folder("source");
    QString output = Folder("output");
    // The trash root holds files/ for the trashed files and info/ for their information files, as
    // the checks after an undo expect.
    QString home = dir.filePath("data/Trash");
    TrashCan trash{home};
    std::unique_ptr<OperationJournal> journal;
    std::unique_ptr<JournaledActions> actions;
    CancelFlag cancel;
    test::RecordingLog log;
    test::RecordingProgress progress;
    test::CountingPump pump;
};

TEST_F(JournalUndoTest, TrashedArchivesComeBackAndTheirInformationFilesGo)
{
    const QList<QByteArray> archives{AddArchive("a.7z"), AddArchive("b.7z")};
    JournaledActions& journaled = Actions();
    for (const char* name : {"a.7z", "b.7z"})
        ASSERT_TRUE(journaled.Delete(SplitPath(source + name)).IsDone());

    const UndoOutcome outcome = Undo();

    EXPECT_EQ(outcome.undone, 2);
    // A full success logs only the opening line and the summary, with no line per action.
    EXPECT_EQ(log.lines, QStringList({"Undoing \"Test\" of 2025-03-01T10:00:00.000+01:00..",
                                      "Undo done, 2 of 2 actions undone."}));
    test::ExpectEachArchiveOnce({source}, archives);
    EXPECT_TRUE(QDir(home + "/files").isEmpty());
    EXPECT_TRUE(QDir(home + "/info").isEmpty());
    // The journal is marked undone on disk, which is what makes a second undo refuse it.
    EXPECT_TRUE(JournalFile::Read(journal->Path()).IsUndone());
}

struct MoveCase {
    const char* name;
    bool otherVolume;
};

class MoveUndo : public JournalUndoTest, public ::testing::WithParamInterface<MoveCase> { };

TEST_P(MoveUndo, PutsEveryArchiveBackWithItsBytes)
{
    // OtherVolume mounts a 4 MB tmpfs over the output folder, so each move crosses file systems;
    // the test skips when the mount cannot be made.
    std::unique_ptr<test::ScopedTmpfs> volume;
    if (GetParam().otherVolume) {
        volume = std::make_unique<test::ScopedTmpfs>(output, QStringLiteral("4m"));
        if (!volume->IsMounted())
            GTEST_SKIP() << volume->SkipReason();
    }
    const QList<QByteArray> archives{AddArchive("a.7z"), AddArchive("b.7z")};
    JournaledActions& journaled = Actions();
    for (const char* name : {"a.7z", "b.7z"})
        ASSERT_TRUE(journaled.Move(SplitPath(source + name), SplitPath(output + name)).IsDone());

    EXPECT_EQ(Undo().undone, 2);

    EXPECT_TRUE(Failures().isEmpty()) << Failures().join('\n').toStdString();
    test::ExpectEachArchiveOnce({source}, archives);
    test::ExpectEachArchiveOnce({output}, {});
}

INSTANTIATE_TEST_SUITE_P(Volumes, MoveUndo,
                         ::testing::Values(MoveCase{"SameVolume", false}, MoveCase{"OtherVolume", true}),
                         test::CaseName());

struct CopyCase {
    const char* name;
    std::function<void(const QString& original, const QString& copy)> afterCopy;
    // The reason text is compared after the copy's canonical path.
    const char* failure; // the reason after the copy's path, %1 for the original's; nothing when the copy goes
    bool copyStays;
};

class CopyUndo : public JournalUndoTest, public ::testing::WithParamInterface<CopyCase> { };

// A copy may be the only one left of its archive, or hold what the user made of it since.
TEST_P(CopyUndo, RemovesTheCopyOnlyWhileItIsAsMadeAndItsOriginalIsThere)
{
    AddArchive("a.7z");
    ASSERT_TRUE(
        Actions().Copy(SplitPath(source + "a.7z"), SplitPath(output + "a.7z"), ExistingDestination::Keep).IsDone());
    GetParam().afterCopy(source + "a.7z", output + "a.7z");
    // The copy is read after afterCopy has run, so a kept copy is checked to be untouched by the
    // undo; it is empty when the case removed the copy.
    const QByteArray copyBefore = QFileInfo::exists(output + "a.7z") ? test::ReadFile(output + "a.7z") : QByteArray();

    const UndoOutcome outcome = Undo();

    if (GetParam().failure) {
        // Paths in the log are canonical, so the expected text uses canonicalPath() of the folders
        // rather than the fixture's raw paths.
        const QString reason = QString(GetParam().failure).replace("%1", QDir(source).canonicalPath() + "/a.7z");
        EXPECT_EQ(Failures(), QStringList{"Not undone: " + QDir(output).canonicalPath() + "/a.7z: " + reason});
        EXPECT_EQ(outcome.notUndone, 1);
    } else {
        EXPECT_TRUE(Failures().isEmpty()) << Failures().join('\n').toStdString();
        EXPECT_EQ(outcome.undone, 1);
    }
    EXPECT_EQ(QFileInfo::exists(output + "a.7z"), GetParam().copyStays);
    if (GetParam().copyStays) {
        EXPECT_EQ(test::ReadFile(output + "a.7z"), copyBefore);
    }
}

// An unchanged copy is removed, and so is a copy that is already gone, which still counts as
// undone without a failure line. A changed copy and a copy whose original is missing both stay,
// with their reasons.
INSTANTIATE_TEST_SUITE_P(
    Copies, CopyUndo,
    ::testing::Values(
        CopyCase{"Unchanged", [](const QString&, const QString&) {}, nullptr, false},
        CopyCase{"Changed",
                 [](const QString&, const QString& copy) { test::WriteFile(copy, test::ArchiveBytes("changed")); },
                 "kept, it changed since the copy", true},
        CopyCase{"OriginalGone", [](const QString& original, const QString&) { QFile::remove(original); },
                 "kept, its original %1 is gone or changed", true},
        CopyCase{"GoneAlready", [](const QString&, const QString& copy) { QFile::remove(copy); }, nullptr, false}),
    test::CaseName());

// After the move, a different file is written where the archive used to be. The undo refuses to
// replace it, and both files keep their bytes.
TEST_F(JournalUndoTest, AnArchiveWhoseOriginalPlaceWasTakenStaysAndSaysSo)
{
    const QByteArray moved = AddArchive("a.7z");
    ASSERT_TRUE(Actions().Move(SplitPath(source + "a.7z"), SplitPath(output + "a.7z")).IsDone());
    const QByteArray newer = test::ArchiveBytes("newer");
    test::WriteFile(source + "a.7z", newer);

    const UndoOutcome outcome = Undo();

    EXPECT_EQ(outcome.notUndone, 1);
    EXPECT_EQ(Failures(),
              QStringList{"Not undone: " + QDir(source).canonicalPath() + "/a.7z: another file is there now"});
    EXPECT_EQ(log.lines.last(), "Undo done, 0 of 1 actions undone.");
    EXPECT_EQ(test::ReadFile(source + "a.7z"), newer);
    EXPECT_EQ(test::ReadFile(output + "a.7z"), moved);
}

// Four archives are recorded in the order deleted, emptied, changed, kept. The failures appear in
// the order changed, emptied, deleted, the reverse of recording, so the undo walks the journal
// from its last entry back.
TEST_F(JournalUndoTest, WhatCannotBeUndoneIsOneLineEachWithItsReason)
{
    for (const char* name : {"deleted.7z", "emptied.7z", "changed.7z", "kept.7z"})
        AddArchive(name);
    JournaledActions& permanent = Actions(Deletion::Permanent);
    ASSERT_TRUE(permanent.Delete(SplitPath(source + "deleted.7z")).IsDone());
    // A second actions object shares the journal, so one journal holds both a permanent deletion
    // and trash entries.
    JournaledActions trashing(*journal, Deletion::ToTrash, FileActions(), trash);
    const ArchiveActionOutcome emptied = trashing.Delete(SplitPath(source + "emptied.7z"));
    ASSERT_TRUE(trashing.Move(SplitPath(source + "changed.7z"), SplitPath(output + "changed.7z")).IsDone());
    ASSERT_TRUE(trashing.Move(SplitPath(source + "kept.7z"), SplitPath(output + "kept.7z")).IsDone());
    // Removing the trashed file leaves its journal entry pointing at nothing; this failure line
    // shows the trash path as given, not canonical.
    QFile::remove(home + "/files/emptied.7z");
    test::WriteFile(output + "changed.7z", "other bytes");

    const UndoOutcome outcome = Undo();

    const QString from = QDir(source).canonicalPath() + '/';
    const QString to = QDir(output).canonicalPath() + '/';
    EXPECT_EQ(Failures(), QStringList({"Not undone: " + to + "changed.7z: changed since the operation",
                                       "Not undone: " + home + "/files/emptied.7z: no longer in the trash",
                                       "Not undone: " + from + "deleted.7z: deleted permanently"}));
    EXPECT_EQ(log.lines.last(), "Undo done, 1 of 4 actions undone.");
    EXPECT_EQ(outcome.undone, 1);
    EXPECT_EQ(outcome.notUndone, 3);
    EXPECT_TRUE(QFileInfo::exists(source + "kept.7z"));
    // Each test archive is 64 bytes, and the trash action reports that size even though the file
    // is later removed.
    EXPECT_EQ(emptied.bytes, 64);
}

TEST_F(JournalUndoTest, AJournalIsNeverUndoneTwice)
{
    AddArchive("a.7z");
    ASSERT_TRUE(Actions().Move(SplitPath(source + "a.7z"), SplitPath(output + "a.7z")).IsDone());
    Undo();
    // Putting the archive back where the move left it gives a second undo real work, so only the
    // refusal keeps the file in output.
    ASSERT_TRUE(QFile::rename(source + "a.7z", output + "a.7z"));
    log.lines.clear();

    const UndoOutcome outcome = Undo();

    EXPECT_TRUE(outcome.refused);
    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_TRUE(log.lines[0].startsWith("Error: " + journal->Path() + " was undone already, on "))
        << log.lines[0].toStdString();
    EXPECT_TRUE(QFileInfo::exists(output + "a.7z"));
}

// A stopped undo leaves its journal to be undone again; what it put back counts as undone then.
TEST_F(JournalUndoTest, AnUndoStoppedHalfwayFinishesTheNextTime)
{
    QList<QByteArray> archives;
    JournaledActions& journaled = Actions();
    for (int i = 0; i < 250; ++i) {
        const QString name = QStringLiteral("m%1.7z").arg(i, 3, 10, QLatin1Char('0'));
        archives.append(AddArchive(name));
        ASSERT_TRUE(journaled.Move(SplitPath(source + name), SplitPath(output + name)).IsDone());
    }
    // The first pump call cancels the undo. The stopped run undoing 100 of 250 moves shows that
    // the pump first runs after 100 actions.
    pump.onCall = [this](int) { cancel.Request(); };

    const UndoOutcome stopped = Undo();
    // Without clearing the callback, the second run would be cancelled at its own first pump as
    // well.
    pump.onCall = {};
    log.lines.clear();
    const UndoOutcome finished = Undo();

    EXPECT_TRUE(stopped.cancelled);
    EXPECT_EQ(stopped.undone, 100);
    // The second run counts 250, not 150: moves already put back by the stopped run count as
    // undone again.
    EXPECT_EQ(finished.undone, 250);
    EXPECT_EQ(log.lines.last(), "Undo done, 250 of 250 actions undone.");
    test::ExpectEachArchiveOnce({source}, archives);
    test::ExpectEachArchiveOnce({output}, {});
    // Each run sets the progress maximum to the full entry count, not to what is left.
    EXPECT_EQ(progress.maxima, std::vector<int>({250, 250}));
}

TEST_F(JournalUndoTest, ALineThatCannotBeReadIsReportedAndTheRestIsUndone)
{
    const QByteArray archive = AddArchive("a.7z");
    ASSERT_TRUE(Actions().Move(SplitPath(source + "a.7z"), SplitPath(output + "a.7z")).IsDone());
    QFile file(journal->Path());
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("{\"action\":\"move\",\"sour");
    file.close();

    const UndoOutcome outcome = Undo();

    EXPECT_EQ(Failures(), QStringList{"Not undone: " + journal->Path() + ": line 3 can't be read"});
    EXPECT_EQ(outcome.undone, 1);
    test::ExpectEachArchiveOnce({source}, {archive});
}

// A file that is not a journal gets one error line, and no undone mark is appended to it.
TEST_F(JournalUndoTest, AFileThatIsNoJournalIsRefusedAndTouchesNothing)
{
    const QString path = dir.filePath("list.xml");
    test::WriteFile(path, "<mame/>\n");

    const UndoOutcome outcome = UndoJournal(path, cancel, log, progress, pump, trash);

    EXPECT_TRUE(outcome.refused);
    EXPECT_EQ(log.lines, QStringList{"Error: can't read the journal " + path + ": it is not a journal"});
    EXPECT_EQ(test::ReadFile(path), "<mame/>\n");
}

} // namespace
} // namespace quarvel
