/*
 * Drives the main window through MainWindowHarness against a TemporarySettings store to check how
 * the settings document is read at start-up and written at close. SettingsDocument builds the
 * four-item document with a chosen outer tag and location tag. StoredDocument adds the two items
 * this version writes, so tests can compare the stored text exactly. Several tests scope a first
 * harness in a block so that its window closes and stores before a second harness, or Document(),
 * reads the result. The cases cover source-type parsing, tag case rules, unescaped values, a
 * remembered list or program, and read and write failures.
 */
#include "app/MainWindowHarness.h"
#include "support/NamedCases.h"
#include "support/TestFiles.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quarvel::test {
namespace {

using test::PrintTo;

// Items are joined with CRLF and four-space indents; %5 and %6 fill both the opening and closing
// outer and location tags, so a changed tag stays paired. The six-argument arg() fills %1 to %6 in
// argument order.
QString SettingsDocument(const QString& location, const QString& source, const QString& output, const QString& type,
                         const QString& outerTag = QStringLiteral("Settings"),
                         const QString& locationTag = QStringLiteral("XMLLoc"))
{
    return QStringLiteral("<%5>\r\n    <%6>%1</%6>\r\n    <SourceFolder>%2</SourceFolder>\r\n"
                          "    <OutFolder>%3</OutFolder>\r\n    <SrcType>%4</SrcType>\r\n</%5>\r\n")
        .arg(location, source, output, type, outerTag, locationTag);
}

// The document as this version writes it: the four settings every version reads, then those it added.
QString StoredDocument(const QString& deletePermanently, const QString& askBeforeBatch)
{
    // Starts from the empty-value document with source type 0, then inserts the two added items
    // just before the closing outer tag, so they follow SrcType.
    QString document = SettingsDocument({}, {}, {}, QStringLiteral("0"));
    document.insert(
        document.lastIndexOf(QStringLiteral("</Settings>")),
        QStringLiteral("    <DeletePermanently>%1</DeletePermanently>\r\n    <AskBeforeBatch>%2</AskBeforeBatch>\r\n")
            .arg(deletePermanently, askBeforeBatch));
    return document;
}

TEST(SettingsWindow, FirstRunStoresTheEmptyDocumentAtClose)
{
    TemporarySettings settings;
    {
        // The block destroys this harness, so the window closes and stores the document before
        // Document() reads it.
        MainWindowHarness main({}, &settings);
        main.WaitForStartUp();
    }
    const std::optional<QString> stored = settings.Document();
    ASSERT_TRUE(stored.has_value());
    // A first run stores empty paths, source type 0, DeletePermanently 0 and AskBeforeBatch 1.
    EXPECT_EQ(*stored, StoredDocument(QStringLiteral("0"), QStringLiteral("1")));
    EXPECT_EQ(stored->size(), 224);
}

TEST(SettingsWindow, ChosenValuesSurviveARestart)
{
    TemporarySettings settings;
    QTemporaryDir roms;
    {
        MainWindowHarness main({}, &settings);
        main.WaitForStartUp();
        // The picked folder is empty, so the restart below scans it and finds no roms.
        main.ChooseSourceFolder(roms.path());
        main.Control<QLineEdit>("Edit2")->setText(QStringLiteral("/out/"));
        main.Control<QComboBox>("ComboBox3")->setCurrentIndex(1);
    }
    MainWindowHarness main({}, &settings);
    main.WaitForStartUp();
    // The restored source folder comes back with a '/' appended to the picked path.
    EXPECT_EQ(main.Control<QLineEdit>("Edit1")->text(), roms.path() + u'/');
    EXPECT_EQ(main.Control<QLineEdit>("Edit2")->text(), QStringLiteral("/out/"));
    EXPECT_EQ(main.Control<QComboBox>("ComboBox3")->currentIndex(), 1);
    // The first two log lines are skipped; the restart rescans the remembered folder and reports
    // an empty result.
    EXPECT_EQ(main.LogLines().mid(2),
              QStringList({QStringLiteral("Scanning folder.. [%1/]").arg(roms.path()), "0 roms found."}));
}

// stored is the raw SrcType text written into the document, and index is the combo index expected
// once it is loaded.
struct SourceTypeCase {
    const char* name;
    const char* stored;
    int index;
};

class SettingsSourceType : public ::testing::TestWithParam<SourceTypeCase> { };

TEST_P(SettingsSourceType, OnlyZeroAndOneAreSourceTypes)
{
    TemporarySettings settings;
    settings.Store(SettingsDocument({}, {}, {}, QString::fromLatin1(GetParam().stored)));
    MainWindowHarness main({}, &settings);
    main.WaitForStartUp();
    EXPECT_EQ(main.Control<QComboBox>("ComboBox3")->currentIndex(), GetParam().index);
}

// Only the texts "1" and "$1" select index 1; "5", "-1", a lone "-", a word and empty text all
// leave the combo at index 0.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsSourceType,
                         ::testing::Values(SourceTypeCase{"One", "1", 1}, SourceTypeCase{"Five", "5", 0},
                                           SourceTypeCase{"MinusOne", "-1", 0}, SourceTypeCase{"LoneMinus", "-", 0},
                                           SourceTypeCase{"Word", "zip", 0}, SourceTypeCase{"Empty", "", 0},
                                           SourceTypeCase{"Hex", "$1", 1}),
                         test::CaseName());

TEST(SettingsWindow, OuterTagMustMatchExactlyWhileItemTagsIgnoreCase)
{
    TemporarySettings lowerOuter;
    // A lowercase outer tag makes the whole document ignored, so neither the source folder "/a/"
    // nor type 1 is loaded.
    lowerOuter.Store(SettingsDocument({}, QStringLiteral("/a/"), {}, QStringLiteral("1"), QStringLiteral("settings")));
    {
        MainWindowHarness main({}, &lowerOuter);
        main.WaitForStartUp();
        EXPECT_EQ(main.Control<QLineEdit>("Edit1")->text(), QString());
        EXPECT_EQ(main.Control<QComboBox>("ComboBox3")->currentIndex(), 0);
    }
    TemporarySettings lowerItem;
    // Only the location tag is lowercase here, and its value is still read.
    lowerItem.Store(SettingsDocument(QStringLiteral("/g/mame.exe"), {}, {}, QStringLiteral("0"),
                                     QStringLiteral("Settings"), QStringLiteral("xmlloc")));
    MainWindowHarness main({}, &lowerItem);
    main.WaitForStartUp();
    EXPECT_EQ(main.Window().OpenDialog1FileName(), QStringLiteral("/g/mame.exe"));
}

struct RememberedListCase {
    const char* name;
    const char* file;
};

class RememberedList : public ::testing::TestWithParam<RememberedListCase> { };

// A list of any name is a list; only the emulator is never run at start-up.
TEST_P(RememberedList, IsImportedBeforeTheScanAndAProgramIsNeverRun)
{
    // The list describes one machine named a, and the roms folder holds a.7z, so the scan finds
    // that machine on disk.
    QTemporaryDir folder;
    const QString list = folder.filePath(QString::fromLatin1(GetParam().file));
    WriteFile(list, "<machine name=\"a\">\n<description>A</description>\n</machine>\n");
    const QString roms = folder.filePath(QStringLiteral("roms/"));
    WriteFile(roms + QStringLiteral("a.7z"), "1");

    TemporarySettings settings;
    // Source type 0 is the type under which the .7z rom is counted.
    settings.Store(SettingsDocument(list, roms, {}, QStringLiteral("0")));
    {
        MainWindowHarness main({}, &settings);
        main.WaitForStartUp();
        QStringList log = main.LogLines().mid(2);
        // Six lines: loading, match start, an unchecked line, the machine count, the scan and its
        // result.
        ASSERT_EQ(log.size(), 6) << log.join(u'|').toStdString();
        EXPECT_EQ(log[0], QStringLiteral("Loading XML.."));
        EXPECT_EQ(log[1], QStringLiteral("Match parsing start.."));
        // Only the prefix is compared because the line ends with a parse time that varies.
        EXPECT_TRUE(log[3].startsWith(QStringLiteral("Roms in XML: 1 [Originals: 1, Clones: 0] [parsed in ")));
        EXPECT_EQ(log[4], QStringLiteral("Scanning folder.. [%1]").arg(roms));
        EXPECT_EQ(log[5], QStringLiteral("1 roms found."));
        ASSERT_EQ(main.Window().RomList().size(), 1u);
        EXPECT_TRUE(main.Window().RomList()[0].InDisk());
    }

    // The second run stores an executable shell script as the location; it must only be remembered
    // as the dialog's file name.
    const QString exe = folder.filePath(QStringLiteral("mame.exe"));
    WriteFile(exe, "#!/bin/sh\ntouch ran\n");
    // Read and execute for the owner only, so the script could run if anything executed it.
    QFile::setPermissions(exe, QFile::ReadOwner | QFile::ExeOwner);
    settings.Store(SettingsDocument(exe, {}, {}, QStringLiteral("0")));
    MainWindowHarness main({}, &settings);
    main.WaitForStartUp();
    // Only the two leading lines appear, because nothing is loaded or scanned.
    EXPECT_EQ(main.LogLines().size(), 2);
    EXPECT_EQ(main.Window().OpenDialog1FileName(), exe);
    // The missing "ran" file shows the script was never executed.
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("ran"))));
}

INSTANTIATE_TEST_SUITE_P(Names, RememberedList,
                         ::testing::Values(RememberedListCase{"Xml", "list.xml"},
                                           RememberedListCase{"CapitalXml", "LIST.XML"},
                                           RememberedListCase{"Datafile", "mame.dat"},
                                           RememberedListCase{"NoExtension", "mamelist"}),
                         test::CaseName());

TEST(SettingsWindow, DeletedRememberedListReportsTheOpenErrorAndSkipsTheScan)
{
    QTemporaryDir folder;
    const QString gone = folder.filePath(QStringLiteral("tempmamelist.xml"));
    TemporarySettings settings;
    // The source folder exists, but the failed list open ends start-up before any scan.
    settings.Store(SettingsDocument(gone, folder.path() + u'/', {}, QStringLiteral("0")));
    MainWindowHarness main({}, &settings);
    main.WaitForStartUp();
    ASSERT_EQ(main.prompts.errors.size(), 1);
    // Exactly one error prompt, beginning with the open failure for the quoted path.
    EXPECT_TRUE(main.prompts.errors[0].startsWith(QStringLiteral("Cannot open file \"%1\". ").arg(gone)));
    EXPECT_EQ(main.LogLines().mid(2), QStringList({"Loading XML.."}));
    EXPECT_EQ(main.Control<QLineEdit>("Edit1")->text(), folder.path() + u'/');
    // Without a scan, the output picker stays disabled even though Edit1 shows the folder.
    EXPECT_FALSE(main.Control<QWidget>("PngSpeedButton2")->isEnabled());
}

TEST(SettingsWindow, ValuesAreStoredUnescapedSoACloseMarkerCutsThem)
{
    TemporarySettings settings;
    {
        MainWindowHarness main({}, &settings);
        main.WaitForStartUp();
        // Text that looks like markup is typed into the output folder.
        main.Control<QLineEdit>("Edit2")->setText(QStringLiteral("/a</c>/&<b>"));
    }
    // The value is written verbatim between the tags, with no escaping.
    EXPECT_TRUE(settings.Document()->contains(QStringLiteral("<OutFolder>/a</c>/&<b></OutFolder>")));
    MainWindowHarness main({}, &settings);
    main.WaitForStartUp();
    // On reading, the value ends at the first close marker inside it, so only "/a" comes back.
    EXPECT_EQ(main.Control<QLineEdit>("Edit2")->text(), QStringLiteral("/a"));
}

TEST(SettingsWindow, StoredValueThatIsNotTextIsReportedAndDefaultsKept)
{
    TemporarySettings settings;
    {
        // Stores a byte array rather than text under the "Settings" key in the native user-scope
        // store, bypassing the document format.
        QSettings raw(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quarvel"));
        raw.setValue(QStringLiteral("Settings"), QByteArray("\x01", 1));
    }
    MainWindowHarness main({}, &settings);
    main.WaitForStartUp();
    // One message names the bad type; the defaults stay and the log holds only its two leading
    // lines.
    EXPECT_EQ(main.prompts.messages, QStringList({"Invalid data type for 'Settings'"}));
    EXPECT_EQ(main.LogLines().size(), 2);
}

TEST(SettingsWindow, FailureToStoreAtCloseIsShown)
{
    TemporarySettings settings;
    MainWindowHarness main({}, &settings);
    main.WaitForStartUp();
    // A regular file is created and the native user-scope path is pointed at it, so the store at
    // close cannot be written.
    const QString blocked = settings.folder.filePath(QStringLiteral("blocked"));
    WriteFile(blocked, "x");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, blocked);
    main.Close();
    // The write failure shows up as exactly one error prompt.
    EXPECT_EQ(main.prompts.errors, QStringList({"Failed to set data for 'Settings'"}));
}

} // namespace
} // namespace quarvel::test
