/*
 * Checks how the main window picks, scans and reports the source roms folder, and how that decides
 * whether the output-folder controls are enabled. Tests script the harness pickers or click named
 * controls, then read Edit1 and Edit2, the log, the scanned file count and the enabled state of
 * PngSpeedButton2, Edit2 and ButtonGoFile. Log lines are compared after the first two, or from a
 * count taken just before the step under test. IsMatchDoneLine accepts the match summary whatever
 * its millisecond figure.
 */
#include "app/MainWindowHarness.h"
#include "support/TestFiles.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quarvel::test {
namespace {

// Anchored at both ends, so the whole line must match; for example, "Match parsing done [12 ms]"
// passes with any run of digits.
bool IsMatchDoneLine(const QString& line)
{
    static const QRegularExpression pattern(QStringLiteral("^Match parsing done \\[\\d+ ms\\]$"));
    return pattern.match(line).hasMatch();
}

TEST(SourceFolderWindow, ChoosingTheSourceFolderScansMatchesAndUnlocksTheOutputFolder)
{
    QTemporaryDir roms;
    // Two .7z files and one .zip; under the default source type only the .7z files count, so the
    // log reports "2 roms found."
    WriteFile(roms.filePath(QStringLiteral("pacman.7z")), "12345");
    WriteFile(roms.filePath(QStringLiteral("galaga.7z")), "1");
    WriteFile(roms.filePath(QStringLiteral("other.zip")), "1");
    MainWindowHarness main;
    main.WaitForStartUp();
    main.ChooseSourceFolder(roms.path());

    EXPECT_EQ(main.pickers.folderTitles, QStringList({"Select Source Roms Folder"}));
    // The chosen path is shown with a '/' appended.
    EXPECT_EQ(main.Control<QLineEdit>("Edit1")->text(), roms.path() + u'/');
    const QStringList log = main.LogLines().mid(2);
    ASSERT_EQ(log.size(), 4) << log.join(u'|').toStdString();
    EXPECT_EQ(log[0], QStringLiteral("Scanning folder.. [%1/]").arg(roms.path()));
    EXPECT_EQ(log[1], QStringLiteral("2 roms found."));
    EXPECT_EQ(log[2], QStringLiteral("Match parsing start.."));
    EXPECT_TRUE(IsMatchDoneLine(log[3])) << log[3].toStdString();
    // A scanned folder enables the output picker and its edit, but not ButtonGoFile.
    EXPECT_TRUE(main.Control<QWidget>("PngSpeedButton2")->isEnabled());
    EXPECT_TRUE(main.Control<QWidget>("Edit2")->isEnabled());
    EXPECT_FALSE(main.Control<QWidget>("ButtonGoFile")->isEnabled());
}

TEST(SourceFolderWindow, CancellingEitherPickerChangesNothing)
{
    MainWindowHarness main;
    main.WaitForStartUp();
    const QStringList before = main.LogLines();
    // No answer is scripted, so the picker cancels; the edit, the log and the output picker's
    // state must all stay unchanged.
    main.Control<QPushButton>("PngSpeedButton1")->click();
    EXPECT_EQ(main.Control<QLineEdit>("Edit1")->text(), QString());
    EXPECT_EQ(main.LogLines(), before);
    EXPECT_FALSE(main.Control<QWidget>("PngSpeedButton2")->isEnabled());
}

TEST(SourceFolderWindow, OutputPickerStartsAtTheOutputFolderElseTheSourceFolder)
{
    QTemporaryDir roms;
    QTemporaryDir out;
    MainWindowHarness main;
    main.WaitForStartUp();
    main.ChooseSourceFolder(roms.path());

    auto* outputButton = main.Control<QPushButton>("PngSpeedButton2");
    auto* edit2 = main.Control<QLineEdit>("Edit2");
    // The edit names a folder that does not exist, and no answer is scripted, so this click opens
    // the picker and cancels.
    edit2->setText(QStringLiteral("/no/such/folder"));
    outputButton->click(); // cancelled
    // Cancelling leaves the typed text as it was.
    EXPECT_EQ(edit2->text(), QStringLiteral("/no/such/folder"));
    // Now an answer is scripted and the edit names an existing folder, so the picker starts there.
    main.pickers.folderAnswers.push_back(out.path());
    edit2->setText(out.path());
    outputButton->click();
    // mid(1) drops the source-folder pick that ChooseSourceFolder made.
    EXPECT_EQ(main.pickers.folderTitles.mid(1), QStringList({"Select Output Folder", "Select Output Folder"}));
    // The cancelled pick started at the source folder because the typed folder was missing; the
    // second pick started at the typed folder.
    EXPECT_EQ(main.pickers.folderStarts.mid(1), QStringList({roms.path() + u'/', out.path()}));
    // The stored answer gains a trailing '/'.
    EXPECT_EQ(edit2->text(), out.path() + u'/');
}

TEST(SourceFolderWindow, SourceTypeChoiceRescansWithTheOtherExtension)
{
    QTemporaryDir roms;
    // pacman exists in both forms and galaga only as .zip, so the two types give different counts.
    WriteFile(roms.filePath(QStringLiteral("pacman.7z")), "1");
    WriteFile(roms.filePath(QStringLiteral("pacman.zip")), "12");
    WriteFile(roms.filePath(QStringLiteral("galaga.zip")), "123");
    MainWindowHarness main;
    main.WaitForStartUp();
    main.ChooseSourceFolder(roms.path());
    auto* sourceType = main.Control<QComboBox>("ComboBox3");
    sourceType->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, so the test emits it to act as a user's choice and
    // trigger the rescan.
    emit sourceType->activated(1);
    // The count is third from the end because the match start and done lines follow it; the two
    // .zip files are found.
    EXPECT_EQ(main.LogLines().at(main.LogLines().size() - 3), QStringLiteral("2 roms found."));
    EXPECT_EQ(main.Window().SourceFiles().Count(), 2);
}

// The path is appended exactly as stored, trailing '/' included.
const QString MissingFolderError = QStringLiteral("Error: can't find source folder ");

TEST(SourceFolderWindow, MissingRememberedFolderIsReportedAtStartUp)
{
    TemporarySettings settings;
    // A hand-written document whose source folder does not exist.
    settings.Store(
        QStringLiteral("<Settings>\r\n    <XMLLoc></XMLLoc>\r\n    <SourceFolder>/no/such/roms/</SourceFolder>\r\n"
                       "    <OutFolder></OutFolder>\r\n    <SrcType>0</SrcType>\r\n</Settings>\r\n"));
    MainWindowHarness main({}, &settings);
    main.WaitForStartUp();
    const QStringList log = main.LogLines();
    // Two leading lines plus the error line; no scan or match follows.
    ASSERT_EQ(log.size(), 3) << log.join(u'|').toStdString();
    EXPECT_EQ(log[2], MissingFolderError + QStringLiteral("/no/such/roms/"));
    // The missing path stays in Edit1, while the output controls stay locked.
    EXPECT_EQ(main.Control<QLineEdit>("Edit1")->text(), QStringLiteral("/no/such/roms/"));
    EXPECT_FALSE(main.Control<QWidget>("PngSpeedButton2")->isEnabled());
    EXPECT_FALSE(main.Control<QWidget>("Edit2")->isEnabled());
}

// The picker only proves that the folder was there when it was chosen.
TEST(SourceFolderWindow, ChosenFolderRemovedBeforeTheScanIsReportedAndLocksTheOutputFolderAgain)
{
    QTemporaryDir roms;
    WriteFile(roms.filePath(QStringLiteral("pacman.7z")), "1");
    QTemporaryDir parent;
    const QString removed = parent.filePath(QStringLiteral("removed"));
    WriteFile(removed + QStringLiteral("/galaga.7z"), "1");
    MainWindowHarness main;
    main.WaitForStartUp();
    main.ChooseSourceFolder(roms.path());
    ASSERT_TRUE(main.Control<QWidget>("PngSpeedButton2")->isEnabled());
    // Log count before the second choice, so only the lines it adds are examined.
    const qsizetype before = main.LogLines().size();

    // The folder is deleted first, then still returned by the picker, so the window only finds it
    // gone when it tries to scan.
    ASSERT_TRUE(QDir(removed).removeRecursively());
    main.ChooseSourceFolder(removed);

    const QStringList added = main.LogLines().mid(before);
    // Exactly one error line naming the path with '/', and no scan line.
    EXPECT_EQ(added.filter(QStringLiteral("Error")), QStringList({MissingFolderError + removed + u'/'}));
    EXPECT_TRUE(added.filter(QStringLiteral("Scanning")).isEmpty()) << added.join(u'|').toStdString();
    EXPECT_EQ(main.Control<QLineEdit>("Edit1")->text(), removed + u'/');
    // The earlier scan's file is cleared, the output controls lock again, and the failure goes to
    // the log alone, with no error prompt.
    EXPECT_EQ(main.Window().SourceFiles().Count(), 0);
    EXPECT_FALSE(main.Control<QWidget>("PngSpeedButton2")->isEnabled());
    EXPECT_FALSE(main.Control<QWidget>("Edit2")->isEnabled());
    EXPECT_TRUE(main.prompts.errors.isEmpty());
}

} // namespace
} // namespace quarvel::test
