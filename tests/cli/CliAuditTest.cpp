/*
 * Runs the audit subcommand of the command-line tool against a temporary collection and checks its
 * standard output, standard error and exit status. AuditedFolder writes a three-machine list and a
 * content folder holding a.bin, then builds zip archives for whole and half from that folder with
 * test::SevenZipCommand. Audit runs the tool in that folder with the list, the roms folder and the
 * zip type, plus any extra options. In these tests, status 0 comes with everything complete, 3
 * with something incomplete or bad, and 2 with an unwritable fixdat path.
 */
#include "CliProcess.h"

#include "audit/AuditCache.h"
#include "catalogue/CategoryTable.h"
#include "catalogue/MachineKnowledge.h"
#include "catalogue/MachineListImport.h"
#include "reporting/EventPump.h"
#include "reporting/ProgressSink.h"
#include "support/ListedRomTag.h"
#include "support/RecordingSinks.h"
#include "support/TestFiles.h"
#include "text/TextLines.h"

#include "../archives/SevenZipCommand.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quarvel {
namespace {

// Nine characters repeated ten times gives 90 bytes; a.bin's listed size and checksums come from
// these bytes.
const QByteArray GoodBytes = QByteArray("good rom ").repeated(10);

// whole has its one ROM, half lacks one of its two, and absent has no archive at all.
struct AuditedFolder {
    // Both archives hold only a.bin, so half lacks b.bin, and absent has no archive and gets no
    // output row.
    AuditedFolder()
    {
        const QDir root(folder.path());
        test::WriteFile(root.filePath(QStringLiteral("list.xml")),
                        QStringLiteral("<mame>\n<machine name=\"whole\"><description>Whole</description>%1</machine>\n"
                                       "<machine name=\"half\"><description>Half</description>%1%2</machine>\n"
                                       "<machine name=\"absent\"><description>Absent</description>%1</machine>\n"
                                       "</mame>\n")
                            .arg(test::ListedRomTag(QStringLiteral("a.bin"), GoodBytes),
                                 test::ListedRomTag(QStringLiteral("b.bin"), QByteArray("other rom ").repeated(7)))
                            .toUtf8());
        test::WriteFile(root.filePath(QStringLiteral("content/a.bin")), GoodBytes);
        QDir().mkpath(root.filePath(QStringLiteral("roms")));
        for (const QString& machine : {QStringLiteral("whole"), QStringLiteral("half")})
            test::SevenZipCommand::AddFolder(root.filePath(QStringLiteral("roms/%1.zip").arg(machine)),
                                             root.filePath(QStringLiteral("content")), {QStringLiteral("-tzip")});
    }

    // Runs inside the collection folder, so list.xml and roms are relative paths; extra options
    // follow the fixed ones.
    test::CliResult Audit(const QStringList& more = {}) const
    {
        return test::RunCli(folder.path(),
                            QStringList{QStringLiteral("audit"), QStringLiteral("--list"), QStringLiteral("list.xml"),
                                        QStringLiteral("--source"), QStringLiteral("roms"), QStringLiteral("--type"),
                                        QStringLiteral("zip")}
                                + more);
    }

    QTemporaryDir folder;
};

TEST(CliAudit, PrintsARowPerPresentMachineAndTheCountsOnStandardError)
{
    const AuditedFolder collection;
    const test::CliResult result = collection.Audit();
    // Status 3 because half is incomplete; standard error is printed to help when the status
    // differs.
    EXPECT_EQ(result.status, 3) << result.err.toStdString();
    // Tab-separated with a header row; empty Problems and Unknown columns leave trailing tabs.
    EXPECT_EQ(result.out, QByteArray("Rom\tStatus\tSet\tProblems\tUnknown\n"
                                     "whole\tcomplete\tnon-merged\t\t\n"
                                     "half\tincomplete\tnon-merged\tmissing b.bin\t\n"));
    // The counts go to standard error, so standard output holds only the table.
    EXPECT_EQ(result.err, QByteArray("complete: 1, incomplete: 1, bad: 0, unreadable: 0\n"));
}

TEST(CliAudit, AllCompleteEndsWithSuccessInJson)
{
    const AuditedFolder collection;
    // The Whole filter leaves one complete machine, so the status is 0; JSON output is one object
    // per line, with arrays for Problems and Unknown.
    const test::CliResult result = collection.Audit(
        {QStringLiteral("--filter"), QStringLiteral("Whole"), QStringLiteral("--format"), QStringLiteral("json")});
    EXPECT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_EQ(
        result.out,
        QByteArray(
            "{\"Rom\":\"whole\",\"Status\":\"complete\",\"Set\":\"non-merged\",\"Problems\":[],\"Unknown\":[]}\n"));
}

// The datafile of what is missing loads back through the import as a list of its own.
TEST(CliAudit, FixDatLoadsBackThroughTheImport)
{
    const AuditedFolder collection;
    const test::CliResult result = collection.Audit({QStringLiteral("--fixdat"), QStringLiteral("fix.dat")});
    // The fix datafile lists only what is missing: machine half, with its one absent ROM.
    ASSERT_EQ(result.status, 3) << result.err.toStdString();

    TextLines lines;
    lines.SetText(
        QString::fromUtf8(test::ReadFile(QDir(collection.folder.path()).filePath(QStringLiteral("fix.dat")))));
    CategoryTable categories;
    RomTable machines;
    MachineKnowledge knowledge;
    test::RecordingLog log;
    NoProgress progress;
    NoEventPump pump;
    MachineListImport::Parse(lines, categories, MachineTables{machines, knowledge}, {log, progress, pump});
    ASSERT_EQ(machines.size(), 1u);
    EXPECT_EQ(machines[0].RomFile(), QStringLiteral("half"));
    EXPECT_EQ(machines[0].GameName(), QStringLiteral("Half"));
    const auto roms = knowledge.RomsOf(0);
    ASSERT_EQ(roms.size(), 1u);
    EXPECT_EQ(knowledge.Roms().Text(roms[0].name), QStringLiteral("b.bin"));
    // 70 is the length of "other rom " repeated seven times.
    EXPECT_EQ(roms[0].size, 70u);
    EXPECT_TRUE(roms[0].Has(ListedRom::HasCrc));
    EXPECT_TRUE(roms[0].Has(ListedRom::HasSha1));
}

TEST(CliAudit, FixDatThatCannotBeWrittenIsABadInput)
{
    const AuditedFolder collection;
    const test::CliResult result = collection.Audit(
        {QStringLiteral("--fixdat"), QStringLiteral("no/such/folder/fix.dat")});
    // An output path in a missing folder makes the tool report bad input, with status 2.
    EXPECT_EQ(result.status, 2);
    EXPECT_TRUE(result.err.contains("Cannot write file")) << result.err.toStdString();
}

// The whole machine's zip stores its ROM uncompressed, with one byte of it changed after its
// directory's CRC was written: only the full audit sees it.
TEST(CliAudit, FullAuditFindsDataThatDisagreesWithItsDirectory)
{
    const AuditedFolder collection;
    const QString archive = QDir(collection.folder.path()).filePath(QStringLiteral("roms/whole.zip"));
    // Rebuilt with -mx0 so a.bin is stored uncompressed and its bytes can be found and changed in
    // the archive file.
    QFile::remove(archive);
    test::SevenZipCommand::AddFolder(archive, QDir(collection.folder.path()).filePath(QStringLiteral("content")),
                                     {QStringLiteral("-tzip"), QStringLiteral("-mx0")});
    QByteArray bytes = test::ReadFile(archive);
    const qsizetype at = bytes.indexOf(GoodBytes);
    ASSERT_GE(at, 0);
    // Changing one byte of the stored data leaves the directory's CRC as it was.
    bytes[at + 4] = 'X';
    test::WriteFile(archive, bytes);

    const QStringList whole{QStringLiteral("--filter"), QStringLiteral("Whole")};
    // Without --full the filtered audit still finds whole complete, with status 0.
    EXPECT_EQ(collection.Audit(whole).status, 0);
    const test::CliResult full = collection.Audit(whole + QStringList{QStringLiteral("--full")});
    EXPECT_EQ(full.status, 3) << full.err.toStdString();
    // The full audit reads the data, so it reports whole as bad, with the size 90 and a crc.
    EXPECT_TRUE(full.out.contains("whole\tbad\tnon-merged\tbad a.bin: size 90 crc ")) << full.out.toStdString();
}

TEST(CliAudit, DamagedCacheIsStartedAnewWithOneLineBeforeTheCounts)
{
    const AuditedFolder collection;
    // The default cache file is overwritten with 1700 bytes of text that is not a database.
    test::WriteFile(AuditCache::DefaultPath(), QByteArray("no database here\n").repeated(100));
    const test::CliResult result = collection.Audit();
    EXPECT_EQ(result.status, 3);
    // Exactly two lines are expected: a note that the cache was started anew, then the usual
    // counts, which match those of the first test.
    const QList<QByteArray> lines = result.err.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2) << result.err.toStdString();
    EXPECT_TRUE(lines[0].contains("started anew")) << lines[0].toStdString();
    EXPECT_EQ(lines[1], QByteArray("complete: 1, incomplete: 1, bad: 0, unreadable: 0"));
}

} // namespace
} // namespace quarvel
