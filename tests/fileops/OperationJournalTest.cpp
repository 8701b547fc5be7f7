/*
 * Tests writing and reading operation journals. OperationJournal creates a file in a folder, with
 * a header line first, then Record appends one JSON line per entry. MarkUndone appends the undone
 * mark, JournalFile::Read parses everything back, and JournalFolder lists the journals in a folder
 * and gives the default folder. The tests cover a round trip with awkward names, the removal of
 * journals with no entries, file permissions, listing order, errors for unusable folders and
 * files, and lines cut by a crash.
 */
#include "fileops/OperationJournal.h"
#include "ArchiveChecks.h"
#include "base/QuarvelError.h"
#include "fileops/JournalFile.h"
#include "fileops/JournalFolder.h"
#include "support/NamedCases.h"
#include "support/ScopedEnvironment.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace quarvel {

// All five fields are compared. The operator lives in namespace quarvel beside JournalEntry, so
// the comparisons in the tests find it.
bool operator==(const JournalEntry& a, const JournalEntry& b)
{
    return a.action == b.action && a.source == b.source && a.target == b.target && a.stamp == b.stamp
           && a.time == b.time;
}

namespace {

using test::PrintTo;

// The fields are, in order, the operation, the time, the source folder and the destination folder,
// as the read-back checks show.
const JournalHeader Header{"Move clone files", "2025-03-01T10:00:00.000+01:00", "/roms/", "/out/"};

// Names that JSON and the shell both find awkward.
const QList<JournalEntry> Entries{
    {JournalAction::Move, "/roms/a \"b\"\t\\.7z", "/out/a \"b\"\t\\.7z", {5, 1234567890123456789}, "t1"},
    {JournalAction::Trash,
     "/roms/\xc3\xa9t\xc3\xa9.7z",
     "/home/u/.local/share/Trash/files/\xc3\xa9t\xc3\xa9.7z",
     {7, 1},
     "t2"},
    {JournalAction::Copy, "/roms/c.7z", "/out/c.7z", {0, 0}, "t3"},
    {JournalAction::Delete, "/roms/d.7z", QString(), {9, 2}, "t4"},
};

class OperationJournalTest : public test::ArchiveFoldersTest {
protected:
    QString journals = dir.filePath("data/Quarvel/journals");
};

TEST_F(OperationJournalTest, EveryLineIsInTheFileOnceRecordedAndReadsBackTheSame)
{
    OperationJournal journal(journals, Header);
    for (qsizetype i = 0; i < Entries.size(); ++i) {
        journal.Record(Entries[i]);
        // After entry i, the file holds i + 2 newlines: one for the header and one per entry. So
        // every Record is on disk before it returns.
        EXPECT_EQ(test::ReadFile(journal.Path()).count('\n'), i + 2);
    }

    const JournalFile read = JournalFile::Read(journal.Path());

    EXPECT_EQ(read.header.operation, Header.operation);
    EXPECT_EQ(read.header.time, Header.time);
    EXPECT_EQ(read.header.sourceFolder, Header.sourceFolder);
    EXPECT_EQ(read.header.destinationFolder, Header.destinationFolder);
    ASSERT_EQ(read.entries.size(), std::size_t(Entries.size()));
    for (qsizetype i = 0; i < Entries.size(); ++i)
        EXPECT_TRUE(read.entries[std::size_t(i)] == Entries[i]) << i;
    EXPECT_FALSE(read.IsUndone());
    EXPECT_TRUE(read.unreadableLines.empty());
}

// A journal that recorded no entry is deleted when the object is destroyed, so the folder lists
// nothing.
TEST_F(OperationJournalTest, AJournalThatNamesNoArchiveGoesWhenClosed)
{
    QString path;
    {
        const OperationJournal journal(journals, Header);
        path = journal.Path();
        EXPECT_TRUE(QFileInfo::exists(path));
    }
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(JournalFolder::Journals(journals).isEmpty());
}

TEST_F(OperationJournalTest, TheJournalIsPrivateToItsUser)
{
    const OperationJournal journal(journals, Header);
    // Only group and other read bits are checked; the owner's bits may be anything.
    EXPECT_EQ(QFileInfo(journal.Path()).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
}

TEST_F(OperationJournalTest, JournalsStartedOneAfterAnotherListInThatOrder)
{
    QStringList started;
    for (int i = 0; i < 5; ++i) {
        OperationJournal journal(journals, Header);
        // Each journal records an entry so that it survives destruction and can be listed.
        journal.Record(Entries[0]);
        started.append(journal.Path());
    }

    EXPECT_EQ(JournalFolder::Journals(journals), started);
    EXPECT_EQ(JournalFolder::Last(journals), started.last());
    // Five journals started within the same moment still get five distinct paths.
    EXPECT_EQ(QSet<QString>(started.begin(), started.end()).size(), 5);
}

// A folder that does not exist gives an empty list and an empty path, not an error.
TEST_F(OperationJournalTest, NoFolderHasNoJournals)
{
    EXPECT_TRUE(JournalFolder::Journals(dir.filePath("none")).isEmpty());
    EXPECT_EQ(JournalFolder::Last(dir.filePath("none")), QString());
}

TEST_F(OperationJournalTest, TheDefaultFolderIsInTheUsersDataFolder)
{
    test::ScopedEnvironment environment;
    // The default folder is Quarvel/journals under $XDG_DATA_HOME, which here is the fixture's
    // data folder.
    environment.Set("XDG_DATA_HOME", QFile::encodeName(dir.filePath("data")));
    EXPECT_EQ(JournalFolder::Default(), journals);
}

TEST_F(OperationJournalTest, AFolderThatCannotBeMadeIsAnErrorWithTheSystemsReason)
{
    // A regular file named "file" makes the journal folder impossible to create beneath it.
    test::WriteFile(dir.filePath("file"), "x");
    try {
        OperationJournal journal(dir.filePath("file/journals"), Header);
        FAIL() << "no error";
    } catch (const QuarvelError& error) {
        EXPECT_TRUE(error.Message().startsWith("can't write the journal " + dir.filePath("file/journals") + ": "))
            << error.Message().toStdString();
    }
}

struct UnreadableCase {
    const char* name;
    QByteArray text;
    const char* reason;
};

class UnreadableJournal : public OperationJournalTest, public ::testing::WithParamInterface<UnreadableCase> { };

TEST_P(UnreadableJournal, IsAnErrorThatSaysWhy)
{
    const QString path = dir.filePath("j.jsonl");
    // The text "missing" means no file is written, so the reason is the system's error text.
    if (GetParam().text != "missing")
        test::WriteFile(path, GetParam().text);
    try {
        JournalFile::Read(path);
        FAIL() << "no error";
    } catch (const QuarvelError& error) {
        EXPECT_EQ(error.Message(), "can't read the journal " + path + ": " + GetParam().reason);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, UnreadableJournal,
                         ::testing::Values(UnreadableCase{"Missing", "missing", "No such file or directory"},
                                           UnreadableCase{"Empty", "", "it is not a journal"},
                                           UnreadableCase{"NoHeader", "{\"action\":\"move\"}\n", "it is not a journal"},
                                           UnreadableCase{"NotJson", "<mame/>\n", "it is not a journal"}),
                         test::CaseName());

// A crash may cut the line being written; the mark of an undo must not join it.
TEST_F(OperationJournalTest, ACutLineIsReportedByItsNumberAndTheUndoneMarkStaysALineOfItsOwn)
{
    QString path;
    {
        OperationJournal journal(journals, Header);
        journal.Record(Entries[0]);
        journal.Record(Entries[1]);
        path = journal.Path();
    }
    QByteArray text = test::ReadFile(path);
    text.chop(20);
    test::WriteFile(path, text);

    // The mark is written after a line with no newline, yet it is still read back, so it starts on
    // a line of its own.
    OperationJournal::MarkUndone(path, "2025-03-01T11:00:00.000+01:00");
    const JournalFile read = JournalFile::Read(path);

    EXPECT_EQ(read.entries.size(), 1u);
    // Line numbers start at 1 with the header.
    EXPECT_EQ(read.unreadableLines, std::vector<int>{3});
    EXPECT_EQ(read.undoneTime, "2025-03-01T11:00:00.000+01:00");
}

TEST_F(OperationJournalTest, AnEntryWithoutItsPathsOrStampIsUnreadable)
{
    const QString path = dir.filePath("j.jsonl");
    test::WriteFile(path, "{\"operation\":\"Copy non-clones\",\"time\":\"t\"}\n"
                          "{\"action\":\"move\",\"source\":\"/a\",\"size\":1,\"mtime_ns\":1}\n"
                          "{\"action\":\"copy\",\"source\":\"/a\",\"destination\":\"/b\",\"mtime_ns\":1}\n"
                          "{\"action\":\"rename\",\"source\":\"/a\",\"destination\":\"/b\",\"size\":1,\"mtime_ns\":1}\n"
                          "{\"action\":\"copy\",\"source\":\"/a\",\"destination\":\"/b\",\"size\":1,\"mtime_ns\":1}\n");

    const JournalFile read = JournalFile::Read(path);

    EXPECT_EQ(read.unreadableLines, std::vector<int>({2, 3, 4}));
    EXPECT_EQ(read.entries.size(), 1u);
}

} // namespace
} // namespace quarvel
