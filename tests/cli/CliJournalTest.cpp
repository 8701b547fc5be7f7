/*
 * Runs the command line on a collection whose XDG_DATA_HOME points inside the test's temporary
 * folder, so trash and journals under data/ start empty and can be inspected directly. The tests
 * cover a delete to the trash, a permanent delete, moves and copies, each followed by undo, as
 * well as the journal listing, the refusals of undo, and an undo after a SIGKILL in the middle of
 * a move to another file system. Each Run starts a new process, so only the files on disk carry
 * over from one run to the next. The tests rely on Journals() listing the oldest journal first.
 */
#include "cli/CliProcess.h"
#include "fileops/JournalFile.h"
#include "fileops/JournalFolder.h"
#include "fileops/ScopedTmpfs.h"
#include "support/NamedCases.h"
#include "support/ScopedEnvironment.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <random>

namespace quarvel {
namespace {

using test::PrintTo;

// The list and folder that every command here is pointed at, relative to the working folder.
const QStringList Collection{"--list", "list.xml", "--source", "roms"};

// A collection whose user data, trash and journals included, lives in its own folder.
class CliJournal : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the collection is written and before any run, so the processes the tests
        // start keep their trash and journals under data/.
        environment.Set("XDG_DATA_HOME", QFile::encodeName(Path("data")));
        test::WriteCollection(folder.path());
    }

    QString Path(const QString& relative) const { return folder.filePath(relative); }
    test::CliResult Run(const QStringList& arguments) const { return test::RunCli(folder.path(), arguments); }
    QStringList Journals() const { return JournalFolder::Journals(Path("data/Quarvel/journals")); }

    QTemporaryDir folder;
    test::ScopedEnvironment environment;
};

TEST_F(CliJournal, DeletedClonesGoToTheTrashAndUndoPutsThemBack)
{
    // Without --permanent the clone, puckman.7z holding "123", is moved into the data folder's
    // Trash, with a .trashinfo record beside it.
    const test::CliResult deleted = Run(QStringList{"clones", "delete"} + Collection);
    ASSERT_EQ(deleted.status, 0) << deleted.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Path("roms/puckman.7z")));
    EXPECT_EQ(test::ReadFile(Path("data/Trash/files/puckman.7z")), "123");
    EXPECT_TRUE(QFileInfo::exists(Path("data/Trash/info/puckman.7z.trashinfo")));

    const test::CliResult undone = Run({"undo"});

    EXPECT_EQ(undone.status, 0);
    EXPECT_EQ(undone.err, QByteArray());
    // The message names the journal's operation and the time read back from its header.
    EXPECT_EQ(undone.out, "Undoing \"Delete clone files\" of " + JournalFile::Read(Journals()[0]).header.time.toUtf8()
                              + "..\nUndo done, 1 of 1 actions undone.\n");
    EXPECT_EQ(test::ReadFile(Path("roms/puckman.7z")), "123");
    EXPECT_TRUE(QDir(Path("data/Trash/files")).isEmpty());
    EXPECT_TRUE(QDir(Path("data/Trash/info")).isEmpty());
}

TEST_F(CliJournal, PermanentDeletesForGoodAndItsUndoSaysItCannot)
{
    const test::CliResult deleted = Run(QStringList{"clones", "delete", "--permanent"} + Collection);
    // "3 Bytes" is the size of puckman.7z, the only clone.
    EXPECT_EQ(deleted.out, "Deleting clones..\nDone, 1 clones deleted (deleted permanently, 3 Bytes)\n");
    EXPECT_FALSE(QFileInfo::exists(Path("data/Trash")));

    const test::CliResult undone = Run({"undo"});

    // Status 1 with 0 of 1 undone: the journal names a permanently deleted file, which cannot come
    // back. The path is expected in its canonical form.
    EXPECT_EQ(undone.status, 1);
    EXPECT_TRUE(undone.out.contains("\nNot undone: " + QFile::encodeName(QDir(Path("roms")).canonicalPath())
                                    + "/puckman.7z: deleted permanently\nUndo done, 0 of 1 actions undone.\n"))
        << undone.out.toStdString();
}

TEST_F(CliJournal, MovesAndCopiesAreUndoneNewestFirstAndOnlyOnce)
{
    // The copy and then the move leave two journals; the first undo reverses only the newer one,
    // the move.
    ASSERT_EQ(Run(QStringList{"originals", "copy", "--output", "out"} + Collection).status, 0);
    ASSERT_EQ(Run(QStringList{"clones", "move", "--output", "out"} + Collection).status, 0);

    EXPECT_EQ(Run({"undo"}).status, 0);
    EXPECT_EQ(QDir(Path("out")).entryList(QDir::Files), QStringList{"pacman.7z"});
    EXPECT_EQ(test::ReadFile(Path("roms/puckman.7z")), "123");

    // A second bare undo picks the newest journal again and refuses with status 2 rather than
    // going on to the older one.
    const test::CliResult again = Run({"undo"});
    EXPECT_EQ(again.status, 2);
    EXPECT_TRUE(again.out.startsWith("Error: " + QFile::encodeName(Journals()[1]) + " was undone already, on "));

    // Naming the older journal undoes the copy: out is emptied, while roms/pacman.7z, the source
    // of the copy, stays.
    EXPECT_EQ(Run({"undo", Journals()[0]}).status, 0);
    EXPECT_TRUE(QDir(Path("out")).isEmpty());
    EXPECT_EQ(test::ReadFile(Path("roms/pacman.7z")), "12345");
}

TEST_F(CliJournal, ListsEveryJournalOldestFirstWithItsCountAndWhetherItWasUndone)
{
    // This delete moves puckman.7z to the trash and writes the first journal.
    ASSERT_EQ(Run(QStringList{"clones", "delete"} + Collection).status, 0);
    // A run that touches nothing leaves no journal to stand in the way of the undo of the one before.
    ASSERT_EQ(Run(QStringList{"clones", "delete"} + Collection).status, 0);
    ASSERT_EQ(Run(QStringList{"originals", "copy", "--output", "out"} + Collection).status, 0);
    // This undo reverses the copy, so only the second journal gets an undone time.
    ASSERT_EQ(Run({"undo"}).status, 0);
    const QStringList journals = Journals();
    // Two journals, not three, because the second delete found nothing to touch.
    ASSERT_EQ(journals.size(), 2);
    const JournalFile first = JournalFile::Read(journals[0]);
    const JournalFile second = JournalFile::Read(journals[1]);

    const test::CliResult listed = Run({"journal"});

    EXPECT_EQ(listed.status, 0);
    // The rows are tab-separated after a header row; the first row ends with an empty Undone
    // field.
    EXPECT_EQ(QString::fromUtf8(listed.out), "File\tTime\tOperation\tArchives\tUndone\n" + journals[0] + '\t'
                                                 + first.header.time + "\tDelete clone files\t1\t\n" + journals[1]
                                                 + '\t' + second.header.time + "\tCopy non-clones\t1\t"
                                                 + second.undoneTime + '\n');
    EXPECT_FALSE(second.undoneTime.isEmpty());
}

struct RefusalCase {
    const char* name;
    QStringList arguments;
    QByteArray err;
};

// Each refusal runs in a fresh collection with its own data folder, through the CliJournal
// fixture.
class CliUndoRefusal : public CliJournal, public ::testing::WithParamInterface<RefusalCase> { };

TEST_P(CliUndoRefusal, EndsWithStatusTwoAndTouchesNothing)
{
    const test::CliResult result = Run(GetParam().arguments);
    EXPECT_EQ(result.status, 2);
    // "DATA" is replaced by the real data path. NotAJournal expects nothing at all on stderr.
    EXPECT_EQ(result.err, QByteArray(GetParam().err).replace("DATA", QFile::encodeName(Path("data"))));
    // list.xml still starts with "<?xml", so undo given it as a journal did not write over it.
    EXPECT_EQ(test::ReadFile(Path("list.xml")).left(5), "<?xml");
}

INSTANTIATE_TEST_SUITE_P(
    Cli, CliUndoRefusal,
    ::testing::Values(
        RefusalCase{"NoJournalYet", {"undo"}, "quarvel-cli: no journal to undo in DATA/Quarvel/journals\n"},
        RefusalCase{"NotAJournal", {"undo", "list.xml"}, ""},
        RefusalCase{
            "TwoJournals", {"undo", "a", "b"}, "quarvel-cli: unknown command \"undo a b\"; see quarvel-cli --help\n"},
        RefusalCase{"AnOptionItDoesNotTake",
                    {"undo", "--list", "list.xml"},
                    "quarvel-cli: this command does not take --list\n"}),
    test::CaseName());

// The same seed always gives the same bytes, and each value the generator draws is cut to a char.
// Distinct seeds make every archive's content its own, so found.contains can match each one.
QByteArray RandomBytes(int seed, qsizetype size)
{
    std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
    QByteArray bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random());
    return bytes;
}

// Killed while it moves archives to another file system, the command line leaves a journal of
// what it had done; its undo brings every archive it names back, and none is lost or cut short.
TEST_F(CliJournal, TheUndoOfAJournalCutByAKillPutsBackEveryArchiveItNames)
{
    // A 128m tmpfs at out puts the output on another file system. The 40 archives of 2 MiB each,
    // 80 MiB in all, fit in it. Where the mount fails, the test is skipped.
    test::ScopedTmpfs output(Path("out"), QStringLiteral("128m"));
    if (!output.IsMounted())
        GTEST_SKIP() << output.SkipReason();
    constexpr int Archives = 40;
    // One original, p, and 40 clones, c0 to c39, so that clones move has 40 archives to carry.
    QByteArray list = "<mame>\n<machine name=\"p\"><description>P</description></machine>\n";
    QList<QByteArray> archives;
    for (int i = 0; i < Archives; ++i) {
        const QByteArray name = "c" + QByteArray::number(i);
        list += "<machine name=\"" + name + "\" cloneof=\"p\"><description>C</description></machine>\n";
        archives.append(RandomBytes(i, 2 * 1024 * 1024));
        test::WriteFile(Path("roms/" + name + ".7z"), archives.last());
    }
    test::WriteFile(Path("list.xml"), list + "</mame>\n");
    QProcess move;
    move.setWorkingDirectory(folder.path());
    move.start(QStringLiteral(QUARVEL_CLI_PATH), QStringList{"clones", "move", "--output", "out"} + Collection);
    ASSERT_TRUE(move.waitForStarted());
    // Killed once three archives are in the journal, in the middle of those that follow.
    int lines = 0;
    // Polls about once a millisecond until the only journal has four lines, or until the move ends
    // on its own.
    while (lines < 4 && move.state() == QProcess::Running) {
        const QStringList journals = Journals();
        lines = journals.isEmpty() ? 0 : int(test::ReadFile(journals[0]).count('\n'));
        QThread::msleep(1);
    }
    ASSERT_EQ(::kill(pid_t(move.processId()), SIGKILL), 0);
    ASSERT_TRUE(move.waitForFinished(-1));
    const JournalFile journal = JournalFile::Read(Journals()[0]);
    // At least three entries and fewer than all 40 show that the kill really cut the run short.
    ASSERT_GE(journal.entries.size(), 3u);
    ASSERT_LT(journal.entries.size(), std::size_t(Archives));

    const test::CliResult undone = Run({"undo"});

    EXPECT_EQ(undone.status, 0) << undone.out.toStdString();
    // Every source the journal names must be back after the undo.
    for (const JournalEntry& entry : journal.entries)
        EXPECT_TRUE(QFileInfo::exists(entry.source)) << entry.source.toStdString();
    // The archive moving when the kill came is in one place, or for an instant in both, never in none.
    const QStringList inOutput = QDir(Path("out")).entryList({"c*.7z"}, QDir::Files);
    // At most one archive, the one caught in the middle of its move, may stay in out.
    EXPECT_LE(inOutput.size(), 1);
    QList<QByteArray> found;
    for (const QString& name : QDir(Path("roms")).entryList({"c*.7z"}, QDir::Files))
        found.append(test::ReadFile(Path("roms/" + name)));
    // An archive in out counts only when it is not also back in roms, so the one caught in both
    // places is counted once.
    for (const QString& name : inOutput) {
        if (!QFileInfo::exists(Path("roms/" + name)))
            found.append(test::ReadFile(Path("out/" + name)));
    }
    // Forty archives found, each matching one original's bytes, means none was lost or cut short.
    EXPECT_EQ(found.size(), Archives);
    for (const QByteArray& archive : archives)
        EXPECT_TRUE(found.contains(archive));
}

} // namespace
} // namespace quarvel
