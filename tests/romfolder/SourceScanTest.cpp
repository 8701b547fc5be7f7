/*
 * Tests the mapping of SourceType to its extension and stored number, and ScanSourceFolder. The
 * scan lists into a StringList the full paths of the folder's own files of one extension held by a
 * SourceArchives, logs the folder and the count, and pumps events once. A later MatchRomFiles call
 * given the same SourceArchives reads that listing instead of the folder again.
 */
#include "FolderFixtures.h"
#include "reporting/EventPump.h"
#include "romfolder/SourceArchives.h"
#include "romfolder/SourceFolder.h"
#include "romfolder/SourceType.h"
#include "support/MachineNames.h"
#include "support/NamedCases.h"
#include "support/NoFreeDescriptors.h"
#include "support/TestFiles.h"
#include "text/StringList.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quarvel {
namespace {

using test::PrintTo;

// These passes run without a window.
NoEventPump noPump;

// Only 0 and 1 are stored numbers; -1 and 2 give no type.
TEST(SourceType, GivesTheExtensionAndItsStoredNumber)
{
    EXPECT_EQ(ArchiveExtension(SourceType::SevenZip), QStringLiteral("7z"));
    EXPECT_EQ(ArchiveExtension(SourceType::Zip), QStringLiteral("zip"));
    EXPECT_EQ(SourceTypeOfNumber(0), SourceType::SevenZip);
    EXPECT_EQ(SourceTypeOfNumber(1), SourceType::Zip);
    EXPECT_EQ(SourceTypeOfNumber(-1), std::nullopt);
    EXPECT_EQ(SourceTypeOfNumber(2), std::nullopt);
    EXPECT_EQ(NumberOfSourceType(SourceType::Zip), 1);
}

// source/: galaga.7z  .hidden.7z  dkong.7z (FIFO)  mspacman.7z (socket)  pacman.7z/ (folder)
//          sub/digdug.7z  xevious.zip  XEVIOUS2.ZIP
class SourceScan : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        source = dir.filePath(QStringLiteral("source")) + QStringLiteral("/");
        test::MakeMixedSourceFolder(source);
        // A second zip in upper case shows that the extension matches without regard to letter
        // case.
        test::WriteFile(source + QStringLiteral("XEVIOUS2.ZIP"), "xevious2");
    }

    QTemporaryDir dir;
    QString source;
};

struct ScanCase {
    const char* name;
    const char* extension;
    bool trailingDelimiter;
    QStringList expectedNames;
};

class ScanCases : public SourceScan, public ::testing::WithParamInterface<ScanCase> { };

// The stale entry is replaced, not kept. Paths come in code-unit order, with "." before "g" and
// "X" before "x", and are built with one delimiter even when the folder text lacks it. The log
// shows the folder as given.
TEST_P(ScanCases, CountsHiddenArchivesButNotSystemEntriesFoldersOrSubfolders)
{
    // chopped(1) drops the trailing delimiter.
    const QString folder = GetParam().trailingDelimiter ? source : source.chopped(1);
    StringList sourceFiles;
    sourceFiles.Add(QStringLiteral("/stale/entry.7z"));
    test::RecordingLog log;
    test::CountingPump pump;

    SourceArchives archives(folder, QString::fromUtf8(GetParam().extension));
    EXPECT_TRUE(ScanSourceFolder(archives, sourceFiles, log, pump));

    QStringList expectedPaths;
    for (const QString& name : GetParam().expectedNames)
        expectedPaths.append(source + name);
    EXPECT_EQ(sourceFiles.Lines(), expectedPaths);
    EXPECT_EQ(log.lines, QStringList({QStringLiteral("Scanning folder.. [") + folder + QStringLiteral("]"),
                                      QString::number(expectedPaths.size()) + QStringLiteral(" roms found.")}));
    EXPECT_EQ(pump.calls, 1);
}

INSTANTIATE_TEST_SUITE_P(SourceScan, ScanCases,
                         ::testing::Values(ScanCase{"SevenZip", "7z", true, {".hidden.7z", "galaga.7z"}},
                                           ScanCase{"WithoutDelimiter", "7z", false, {".hidden.7z", "galaga.7z"}},
                                           ScanCase{"Zip", "zip", true, {"XEVIOUS2.ZIP", "xevious.zip"}}),
                         test::CaseName());

// An empty folder text, a missing folder and a path naming a file each make the scan return false,
// keep the old list, log nothing and pump no events.
TEST_F(SourceScan, AFolderThatDoesNotExistChangesNothing)
{
    const QStringList folders = {QString(), dir.filePath(QStringLiteral("gone/")),
                                 source + QStringLiteral("galaga.7z")};
    for (const QString& folder : folders) {
        StringList sourceFiles;
        sourceFiles.Add(QStringLiteral("/kept/galaga.7z"));
        test::RecordingLog log;
        test::CountingPump pump;

        SourceArchives archives(folder, QStringLiteral("7z"));
        EXPECT_FALSE(ScanSourceFolder(archives, sourceFiles, log, pump)) << folder.toStdString();
        EXPECT_EQ(sourceFiles.Lines(), QStringList{"/kept/galaga.7z"});
        EXPECT_TRUE(log.lines.isEmpty());
        EXPECT_EQ(pump.calls, 0);
    }
}

// The scan and the match after it read one listing: the events run once for both, and an archive
// added between them is in neither.
TEST_F(SourceScan, TheMatchAfterTheScanReadsTheScansListing)
{
    SourceArchives archives(source, QStringLiteral("7z"));
    StringList sourceFiles;
    test::RecordingLog log;
    test::RecordingProgress progress;
    test::CountingPump pump;
    ASSERT_TRUE(ScanSourceFolder(archives, sourceFiles, log, pump));
    // Written after the scan, so the match below must not see it.
    test::WriteFile(source + QStringLiteral("later.7z"), "later");
    RomTable roms = test::MachinesNamed({QStringLiteral("galaga"), QStringLiteral("later")});

    // This overload takes the scanned SourceArchives in place of a folder and an extension.
    MatchRomFiles(roms, archives, log, progress, pump);

    EXPECT_EQ(pump.calls, 2); // the listing's, then the match's at machine 0
    // The listing still holds only .hidden.7z and galaga.7z.
    EXPECT_EQ(sourceFiles.Count(), 2);
    EXPECT_TRUE(roms[0].InDisk());
    EXPECT_EQ(roms[0].Size(), 4);
    EXPECT_FALSE(roms[1].InDisk());
}

TEST_F(SourceScan, AFolderThatCannotBeListedSaysWhyAndListsNothing)
{
    StringList sourceFiles;
    sourceFiles.Add(QStringLiteral("/stale/entry.7z"));
    test::RecordingLog log;
    SourceArchives archives(source, QStringLiteral("7z"));

    bool scanned = true;
    {
        // The guard is scoped so that the checks run after it ends.
        const test::NoFreeDescriptors full;
        scanned = ScanSourceFolder(archives, sourceFiles, log, noPump);
    }

    EXPECT_FALSE(scanned);
    EXPECT_EQ(sourceFiles.Lines(), QStringList{QStringLiteral("/stale/entry.7z")});
    // value(1) gives an empty string when there is no second line, so a missing message fails the
    // check instead of indexing out of range; the text is "Error: ", the folder and the system's
    // message.
    EXPECT_EQ(log.lines.value(1), QStringLiteral("Error: ") + source + QStringLiteral(": Too many open files"));
}

} // namespace
} // namespace quarvel
