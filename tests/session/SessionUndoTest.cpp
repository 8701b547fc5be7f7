/*
 * Checks that undoing a session's last file operation puts archives back on disk and brings the
 * ROM table and log in line with them. The fixture loads a list with pacman and its two clones,
 * each with an archive of different contents in the source folder. Each test runs a batch or
 * selection operation, or none, then calls UndoLastOperation or inspects the folder. It checks the
 * outcome counts, the archivesChanged signal, the log's last line and the restored files.
 */
#include "HeadlessSession.h"
#include "fileops/CancelFlag.h"
#include "session/Session.h"
#include "support/NamedCases.h"
#include "support/QtPrinters.h"
#include "support/ScopedUserData.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quarvel {
namespace {

using test::PrintTo;

// pacman with its clones puckman and pacmanf, each with an archive spelled its own way.
class SessionUndo : public testing::Test {
protected:
    void SetUp() override
    {
        test::WriteFile(root.filePath("list.xml"),
                        "<mame><machine name=\"pacman\"></machine><machine name=\"puckman\" cloneof=\"pacman\">"
                        "</machine><machine name=\"pacmanf\" cloneof=\"pacman\"></machine></mame>");
        test::WriteFile(source + "pacman.7z", "pacman");
        // "puckman!" is 8 bytes, against 6 for pacman and 7 for pacmanf, so a size of 8 after undo
        // can only come from this archive.
        test::WriteFile(source + "Puckman.7z", "puckman!");
        test::WriteFile(source + "pacmanf.7z", "pacmanf");
        headless.session.SetSettings(
            SessionSettings{root.filePath("list.xml"), source, root.filePath("out/"), SourceType::SevenZip});
        ASSERT_TRUE(headless.session.LoadRomList(root.filePath("list.xml")).loaded);
    }

    // The tests read row 1 as puckman and row 2 as pacmanf.
    Rom Machine(std::size_t row) const { return headless.session.RomList()[row]; }

    // Members are built in declaration order, so XDG_DATA_HOME points at the test's own folder
    // before the session below exists.
    test::ScopedUserData userData;
    QTemporaryDir root;
    // Derived from root, which must be declared above it to be built first.
    QString source = root.filePath("roms/");
    test::HeadlessSession headless;
    CancelFlag cancel;
};

TEST_F(SessionUndo, TheTablesFollowTheArchivesBack)
{
    // Deleting clones removes the two clone archives, which gives the two actions the undo below
    // must reverse.
    headless.session.RunBatch(BatchOperation::DeleteClones, cancel);
    ASSERT_FALSE(Machine(1).InDisk());
    int changed = 0;
    // Connected only after the batch, so the count covers the undo alone; 1 means one signal for
    // the whole undo, not one per archive.
    QObject::connect(&headless.session, &Session::archivesChanged, [&] { ++changed; });

    const UndoOutcome outcome = headless.session.UndoLastOperation(cancel);

    EXPECT_EQ(outcome.undone, 2);
    EXPECT_EQ(changed, 1);
    EXPECT_TRUE(Machine(1).InDisk());
    EXPECT_EQ(Machine(1).Size(), 8);
    EXPECT_EQ(Machine(1).ArchiveName(), QStringLiteral("Puckman.7z"));
    EXPECT_TRUE(Machine(2).InDisk());
    EXPECT_EQ(headless.log.lines.last(), QStringLiteral("Undo done, 2 of 2 actions undone."));
}

TEST_F(SessionUndo, NothingJournaledIsNothingToUndo)
{
    const UndoOutcome outcome = headless.session.UndoLastOperation(cancel);

    EXPECT_TRUE(outcome.refused);
    EXPECT_EQ(headless.log.lines.last(), QStringLiteral("Nothing to undo: no file operation has left a journal."));
}

// Without its journal an operation could not be undone: it touches nothing.
TEST_F(SessionUndo, AJournalThatCannotBeWrittenKeepsEveryArchiveInPlace)
{
    // A plain file at the "Quarvel" path stops the journals folder below it from being created.
    test::WriteFile(userData.FilePath("Quarvel"), "a file where the journals' folder would be");

    const BatchOutcome batch = headless.session.RunBatch(BatchOperation::DeleteClones, cancel);
    const int selection = headless.session.RunSelection(SelectionAction::Delete, {0, 1, 2}, QString(),
                                                        headless.progress, cancel);

    EXPECT_TRUE(batch.stopped);
    EXPECT_EQ(batch.done + selection, 0);
    // One journal error each for the batch and the selection.
    ASSERT_EQ(headless.log.lines.filter("Error: can't write the journal ").size(), 2);
    QStringList archives = QDir(source).entryList(QDir::Files);
    archives.sort();
    EXPECT_EQ(archives, QStringList({"Puckman.7z", "pacman.7z", "pacmanf.7z"}));
    EXPECT_TRUE(Machine(1).InDisk());
}

TEST_F(SessionUndo, ASelectionIsJournaledUnderItsMenuTitle)
{
    // The move needs its destination folder to exist.
    ASSERT_TRUE(QDir().mkpath(root.filePath("out")));
    EXPECT_EQ(
        headless.session.RunSelection(SelectionAction::Move, {1}, root.filePath("out"), headless.progress, cancel), 1);

    EXPECT_EQ(headless.session.UndoLastOperation(cancel).undone, 1);

    EXPECT_EQ(headless.log.lines.filter(QStringLiteral("Undoing \"Move Selection to (files)\" of ")).size(), 1);
    // The content comes back under the archive's own capitalised name.
    EXPECT_EQ(test::ReadFile(source + "Puckman.7z"), "puckman!");
    EXPECT_TRUE(Machine(1).InDisk());
}

} // namespace
} // namespace quarvel
