/*
 * Checks auditing of the machines whose archives are present in a zip source folder. SetUp writes
 * one list with three machines and zips the same single-ROM folder twice, as whole.zip and
 * half.zip. It then scans the folder, loads the list and clears the log, so each test sees only
 * the lines the audit writes. Shown reapplies the session's filter with an audit choice and
 * returns the matching RomFile names, and the shared CancelFlag lets a test stop a later audit.
 */
#include "HeadlessSession.h"
#include "fileops/CancelFlag.h"
#include "support/ListedRomTag.h"
#include "support/TestFiles.h"

#include "../archives/SevenZipCommand.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quarvel {
namespace {

using test::HeadlessSession;

// Repeating the nine-byte text eight times gives the 72 bytes of a.bin.
const QByteArray RomBytes = QByteArray("rom data ").repeated(8);

// whole holds its one ROM; half lacks the second of its two; none has no archive.
class SessionAudit : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QDir root(folder.path());
        // %1 is a.bin, listed in all three machines; %2 is b.bin, listed only in half, and no
        // archive holds it.
        test::WriteFile(root.filePath(QStringLiteral("list.xml")),
                        QStringLiteral("<mame>\n<machine name=\"whole\"><description>W</description>%1</machine>\n"
                                       "<machine name=\"half\"><description>H</description>%1%2</machine>\n"
                                       "<machine name=\"none\"><description>N</description>%1</machine>\n</mame>\n")
                            .arg(test::ListedRomTag(QStringLiteral("a.bin"), RomBytes),
                                 test::ListedRomTag(QStringLiteral("b.bin"), QByteArray("other")))
                            .toUtf8());
        test::WriteFile(root.filePath(QStringLiteral("content/a.bin")), RomBytes);
        // Both archives are built from the content folder, which holds only a.bin, so whole is
        // complete and half lacks b.bin; none gets no archive.
        for (const QString& machine : {QStringLiteral("whole"), QStringLiteral("half")})
            test::SevenZipCommand::AddFolder(root.filePath(QStringLiteral("roms/%1.zip").arg(machine)),
                                             root.filePath(QStringLiteral("content")), {QStringLiteral("-tzip")});
        session.SetSourceType(SourceType::Zip);
        session.SetSourceFolder(root.filePath(QStringLiteral("roms")));
        ASSERT_TRUE(session.ScanSourceFolder());
        ASSERT_TRUE(session.LoadRomList(root.filePath(QStringLiteral("list.xml"))).loaded);
        // Cleared so that log assertions see only audit lines, not those of the scan and the
        // import.
        headless.log.lines.clear();
    }

    QStringList Shown(AuditShown shown)
    {
        RomFilterInputs inputs;
        inputs.audit = shown;
        session.Refilter(inputs);
        QStringList names;
        // FilteredRoms yields row numbers into RomList, and each is turned back into its name
        // here.
        for (const std::size_t row : session.FilteredRoms())
            names.append(session.RomList()[row].RomFile());
        return names;
    }

    QTemporaryDir folder;
    HeadlessSession headless;
    // Bound to headless.session, which is declared just above, so the session exists before the
    // reference is set.
    Session& session = headless.session;
    CancelFlag cancel;
};

TEST_F(SessionAudit, LogsTheCountsAndFiltersByStatus)
{
    ASSERT_TRUE(session.AuditPresentMachines(AuditLevel::Quick, cancel));

    // Two machines, not three: none has no archive and is left out of the audit.
    EXPECT_EQ(headless.log.lines.first(), QStringLiteral("Auditing 2 machines (quick).."));
    EXPECT_EQ(headless.log.lines.last(),
              QStringLiteral("Audit done: complete: 1, incomplete: 1, bad: 0, unreadable: 0"));
    EXPECT_EQ(Shown(AuditShown::Every), QStringList({"whole", "half"}));
    EXPECT_EQ(Shown(AuditShown::OnlyComplete), QStringList({"whole"}));
    EXPECT_EQ(Shown(AuditShown::OnlyProblems), QStringList({"half"}));
}

// After the archives change, a result could describe an archive that is not there any more.
TEST_F(SessionAudit, ResultsGoWhenTheArchivesChange)
{
    ASSERT_TRUE(session.AuditPresentMachines(AuditLevel::Quick, cancel));
    ASSERT_NE(session.Audits().Of(0), nullptr);

    // Rescanning the source folder empties every stored audit result, so no filter can still show
    // a machine as complete.
    session.RescanSourceFolder();

    EXPECT_TRUE(session.Audits().IsEmpty());
    EXPECT_EQ(Shown(AuditShown::OnlyComplete), QStringList());
}

TEST_F(SessionAudit, AStoppedAuditKeepsTheResultsBefore)
{
    ASSERT_TRUE(session.AuditPresentMachines(AuditLevel::Quick, cancel));
    // The flag is set before the full audit starts, so that audit stops at once and returns false.
    cancel.Request();

    EXPECT_FALSE(session.AuditPresentMachines(AuditLevel::Full, cancel));

    EXPECT_EQ(headless.log.lines.last(), QStringLiteral("Audit stopped."));
    // The quick results from before remain, so half is still the only problem shown.
    EXPECT_EQ(Shown(AuditShown::OnlyProblems), QStringList({"half"}));
}

} // namespace
} // namespace quarvel
