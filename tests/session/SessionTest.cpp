/*
 * Drives a Session without a window through HeadlessSession, whose recorded log and scripted
 * prompts let tests check what it says and asks. One test runs categories, a list import, a source
 * scan and matching from start to end. Others save and restore settings through a QSettingsStore
 * that points at a temporary folder, covering an older document and a source folder stored without
 * its delimiter. A parameterised suite checks a scan of a folder that is missing or was never
 * chosen.
 */
#include "session/Session.h"
#include "HeadlessSession.h"
#include "settings/QSettingsStore.h"
#include "support/MachineNames.h"
#include "support/NamedCases.h"
#include "support/RecordingSinks.h"
#include "support/ScriptedPrompts.h"
#include "support/TestFiles.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quarvel {
namespace {

using test::HeadlessSession;
using test::PrintTo;

// The &amp; entity must come out as a plain ampersand in the game name; puckman is a clone of
// pacman, so the list holds two originals and one clone.
const QByteArray MachineList = "<?xml version=\"1.0\"?>\n<mame build=\"0.251\">\n"
                               "<machine name=\"pacman\"><description>Pac-Man &amp; Co</description>"
                               "<year>1980</year><manufacturer>Namco</manufacturer></machine>\n"
                               "<machine name=\"puckman\" cloneof=\"pacman\"><description>Puck Man</description>"
                               "<year>1980</year></machine>\n"
                               "<machine name=\"galaga\"><description>Galaga</description></machine>\n"
                               "</mame>\n";

TEST(Session, RunsCategoriesImportScanAndMatchWithoutAWindow)
{
    QTemporaryDir folder;
    const QString list = folder.filePath(QStringLiteral("list.xml"));
    test::WriteFile(list, MachineList);
    const QString source = folder.filePath(QStringLiteral("roms/"));
    // The archive name is upper case yet still matches pacman, and its five bytes become the
    // machine's size.
    test::WriteFile(source + QStringLiteral("PACMAN.7z"), "12345");
    // This zip is ignored while the source type is 7-Zip and found once the type is switched to
    // zip.
    test::WriteFile(source + QStringLiteral("puckman.zip"), "123");

    HeadlessSession headless;
    Session& session = headless.session;
    // A categories text with one section that names pacman and puckman, compressed by the test
    // helper before BuildCategories reads it.
    session.BuildCategories(test::Compress("[Maze / Collect]\r\npacman\r\npuckman\r\n"));
    session.SetXmlLoc(list);
    session.SetSourceFolder(source);
    ASSERT_TRUE(session.ScanSourceFolder());
    // The import reads the path remembered through SetXmlLoc, not a separately passed path.
    ASSERT_TRUE(session.LoadRomList(session.Settings().XmlLoc).loaded);

    ASSERT_EQ(session.RomList().size(), 3u);
    const Rom& pacman = session.RomList()[0];
    EXPECT_EQ(pacman.GameName(), QStringLiteral("Pac-Man & Co"));
    EXPECT_EQ(pacman.Category(), QStringLiteral("Maze / Collect"));
    EXPECT_TRUE(pacman.InDisk());
    EXPECT_EQ(pacman.Size(), 5);
    EXPECT_FALSE(session.RomList()[1].InDisk()); // a zip, while the source type is 7-Zip
    EXPECT_TRUE(session.RomList()[1].IsClone());
    EXPECT_EQ(test::CloneNames(session.RomList()), QStringList({"puckman"}));
    EXPECT_EQ(test::OriginalNames(session.RomList()), QStringList({"pacman", "galaga"}));
    // Only PACMAN.7z counts as a source file while the type is 7-Zip.
    EXPECT_EQ(session.SourceFiles().Count(), 1);
    EXPECT_TRUE(session.SourceScanned());
    EXPECT_TRUE(session.ListImported());
    // The scan and the import write seven log lines in all, ending with the count of originals and
    // clones.
    ASSERT_EQ(headless.log.lines.size(), 7);
    EXPECT_TRUE(headless.log.lines.last().startsWith(QStringLiteral("Roms in XML: 3 [Originals: 2, Clones: 1]")));

    session.SetSourceType(SourceType::Zip);
    session.ScanSourceFolder();
    // After the rescan with the zip type, MatchRomFiles links puckman to its three-byte archive.
    session.MatchRomFiles();
    EXPECT_TRUE(session.RomList()[1].InDisk());
    EXPECT_EQ(session.RomList()[1].Size(), 3);
    // Nothing in this run raises a message, so the prompts stay empty.
    EXPECT_TRUE(headless.prompts.messages.isEmpty());
}

TEST(Session, SettingsSurviveInTheStore)
{
    QTemporaryDir folder;
    // Points native user-scope QSettings at the temporary folder, so the test never touches the
    // user's real settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    QSettingsStore store;
    {
        HeadlessSession first;
        // Fields in order: list, source folder, output folder, source type, delete permanently,
        // ask before a batch.
        first.session.SetSettings(SessionSettings{QStringLiteral("/lists/mame.xml"), QStringLiteral("/roms/"),
                                                  QStringLiteral("/out/"), SourceType::Zip, true, false});
        first.session.SaveSettings(store);
    }
    HeadlessSession second;
    EXPECT_TRUE(second.session.RestoreSettings(store));
    EXPECT_EQ(second.session.Settings().XmlLoc, QStringLiteral("/lists/mame.xml"));
    EXPECT_EQ(second.session.Settings().SourceFolder, QStringLiteral("/roms/"));
    EXPECT_EQ(second.session.Settings().OutFolder, QStringLiteral("/out/"));
    EXPECT_EQ(second.session.Settings().SrcType, SourceType::Zip);
    // The extension follows from the restored source type.
    EXPECT_EQ(second.session.SourceExtension(), QStringLiteral("zip"));
    EXPECT_TRUE(second.session.Settings().DeletePermanently);
    EXPECT_FALSE(second.session.Settings().AskBeforeBatch);
}

// Deleting for good and running without a question are what a user chooses, never what an
// older settings document gets.
TEST(Session, ADocumentWrittenBeforeTheTrashDeletesToTheTrashAndAsksFirst)
{
    QTemporaryDir folder;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    QSettingsStore store;
    // The document has neither the delete field nor the ask field, as older settings lacked them.
    store.WriteText(QString::fromLatin1(Session::SettingsKey), QString::fromLatin1(Session::SettingsValue),
                    QStringLiteral("<Settings>\r\n    <XMLLoc>/lists/mame.xml</XMLLoc>\r\n    <SourceFolder>/roms/"
                                   "</SourceFolder>\r\n    <OutFolder></OutFolder>\r\n    <SrcType>1</SrcType>\r\n"
                                   "</Settings>\r\n"));
    HeadlessSession headless;
    // The session starts with delete permanently on and ask off, so the checks below prove that
    // the restore replaced these values instead of keeping them.
    headless.session.SetSettings(SessionSettings{QString(), QString(), QString(), SourceType::SevenZip, true, false});

    EXPECT_TRUE(headless.session.RestoreSettings(store));

    EXPECT_EQ(headless.session.Settings().SourceFolder, QStringLiteral("/roms/"));
    // Missing fields take their defaults: deletes go to the trash, and a batch asks first.
    EXPECT_FALSE(headless.session.Settings().DeletePermanently);
    EXPECT_TRUE(headless.session.Settings().AskBeforeBatch);
}

// Joined as it stands, "/roms" and "pacman.7z" would name a file beside the folder.
TEST(Session, ASourceFolderStoredWithoutItsDelimiterGetsIt)
{
    QTemporaryDir folder;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    QSettingsStore store;
    store.WriteText(QString::fromLatin1(Session::SettingsKey), QString::fromLatin1(Session::SettingsValue),
                    QStringLiteral("<Settings><XMLLoc>/lists/mame.xml</XMLLoc><SourceFolder>/roms</SourceFolder>"
                                   "<OutFolder>/out</OutFolder><SrcType>0</SrcType></Settings>"));
    HeadlessSession headless;

    EXPECT_TRUE(headless.session.RestoreSettings(store));

    // The delimiter is added to the source folder only; the output folder keeps the form it was
    // stored in.
    EXPECT_EQ(headless.session.Settings().SourceFolder, QStringLiteral("/roms/"));
    EXPECT_EQ(headless.session.Settings().OutFolder, QStringLiteral("/out"));
}

struct MissingFolderCase {
    const char* name;
    // Relative to the test's folder; none when no folder is chosen.
    const char* folder;
    bool logsError;
};

class SessionMissingSourceFolder : public ::testing::TestWithParam<MissingFolderCase> { };

// A scan that finds no folder forgets the archives of the one scanned before and locks the
// output folder again; only a folder the user chose is worth an error line.
TEST_P(SessionMissingSourceFolder, EmptiesTheListAndLogsOnlyAChosenFolder)
{
    QTemporaryDir folder;
    const QString scanned = folder.filePath(QStringLiteral("roms/"));
    test::WriteFile(scanned + QStringLiteral("pacman.7z"), "1");
    HeadlessSession headless;
    Session& session = headless.session;
    session.SetSourceFolder(scanned);
    ASSERT_TRUE(session.ScanSourceFolder());
    // A null folder in the case means none was chosen and becomes an empty path; otherwise the
    // missing folder's path gets a trailing slash.
    const QString missing = GetParam().folder ? folder.filePath(QString::fromLatin1(GetParam().folder)) + u'/'
                                              : QString();
    session.SetSourceFolder(missing);
    // Cleared so that the expected lines hold only what the failed scan writes.
    headless.log.lines.clear();

    EXPECT_FALSE(session.ScanSourceFolder());
    EXPECT_FALSE(session.SourceScanned());
    // The archives found by the earlier scan are dropped, not kept over from the folder scanned
    // before.
    EXPECT_EQ(session.SourceFiles().Count(), 0);
    // Only the removed folder logs an error that names it; an empty choice logs nothing.
    const QStringList expected = GetParam().logsError
                                     ? QStringList{QStringLiteral("Error: can't find source folder ") + missing}
                                     : QStringList{};
    EXPECT_EQ(headless.log.lines, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SessionMissingSourceFolder,
                         ::testing::Values(MissingFolderCase{"Removed", "gone", true},
                                           MissingFolderCase{"NoneChosen", nullptr, false}),
                         test::CaseName());

} // namespace
} // namespace quarvel
