/*
 * Drives the main window's roms-list page through MainWindowHarness. Each fixture writes a
 * compressed categories resource, three archives and a four-machine list, imports that list and
 * opens the page. The tests check which rows survive the clones box, the filter text and the
 * category checks. They check what the selection actions do to archives, dialogs and the log. They
 * check that the selection follows machine names across page switches and filters, and that the
 * list updates after a batch. They check how a category list is chosen, remembered, replaced and
 * found at start-up. Answers for pickers and prompts are always queued before the control that
 * asks for them is triggered.
 */
#include "app/MainWindowHarness.h"
#include "settings/CategoriesSetting.h"
#include "support/NamedCases.h"
#include "support/TestFiles.h"
#include "text/SizeText.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace quarvel::test {
namespace {

using test::PrintTo;

// Four machines: two present originals in two categories, a present clone, and an absent one.
const QByteArray FourMachines =
    "<mame>\n"
    "<machine name=\"pacman\"><description>Pac-Man</description><year>1980</year>"
    "<manufacturer>Namco</manufacturer></machine>\n"
    "<machine name=\"puckman\" cloneof=\"pacman\"><description>Puck Man</description><year>1980</year></machine>\n"
    "<machine name=\"galaga\"><description>Galaga</description><year>1981</year></machine>\n"
    "<machine name=\"absent\"><description>Absent</description><year>1980</year></machine>\n"
    "</mame>\n";

// Category file with CRLF line ends. Its only section names pacman and puckman, so galaga has no
// category and absent has no archive.
const QByteArray Categories = "[Maze / Collect]\r\npacman\r\npuckman\r\n";

class RomsListWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString genres = folder.filePath(QStringLiteral("genres"));
        // Written compressed and passed to the window as its genres resource.
        WriteFile(genres, Compress(Categories));
        TMainServices services;
        services.genresResource = genres;
        main = std::make_unique<MainWindowHarness>(services, &settings);
        main->WaitForStartUp();
        const QString roms = folder.filePath(QStringLiteral("roms/"));
        // The pacman archive is 1536 bytes so its size text is easy to predict. galaga's 3 bytes
        // reappear in the delete log.
        WriteFile(roms + QStringLiteral("pacman.7z"), QByteArray(1536, 'p'));
        WriteFile(roms + QStringLiteral("puckman.7z"), "puck");
        WriteFile(roms + QStringLiteral("galaga.7z"), "gal");
        main->ChooseSourceFolder(roms);
        const QString list = folder.filePath(QStringLiteral("list.xml"));
        WriteFile(list, FourMachines);
        main->pickers.fileAnswers.push_back(list);
        // Imports the list with the queued file answer, then opens the roms-list page.
        main->Control<QAbstractButton>("rkGlassButton2")->click();
        main->Control<QAbstractButton>("ButtonRomsList")->click();
    }

    // Reads the name in column 0 of each row the view currently shows, in view order.
    QStringList Rows() const
    {
        QStringList rows;
        const QAbstractItemModel* model = View()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            rows.append(model->index(row, 0).data().toString());
        return rows;
    }
    QTableView* View() const { return main->Control<QTableView>("ListView1"); }
    QString Found() const { return main->Control<QLabel>("Label3")->text(); }
    QListWidget* Cats() const { return main->Control<QListWidget>("CatsBox"); }
    QAction* Item(const char* name) const { return main->Window().findChild<QAction*>(QString::fromLatin1(name)); }

    QTemporaryDir folder;
    TemporarySettings settings;
    std::unique_ptr<MainWindowHarness> main;
};

TEST_F(RomsListWindow, OpeningThePageShowsPresentOriginalsWithTheirSizeText)
{
    // By default clones are hidden and machines without an archive are never listed. That leaves
    // pacman and galaga, with puckman hidden as a clone and absent missing.
    EXPECT_EQ(Rows(), QStringList({"pacman", "galaga"}));
    EXPECT_EQ(Found(), QStringLiteral("Found: 2"));
    const QAbstractItemModel* model = View()->model();
    // pacman's category comes from the compressed resource, and its size text from its 1536-byte
    // archive.
    EXPECT_EQ(model->index(0, 4).data().toString(), QStringLiteral("Maze / Collect"));
    EXPECT_EQ(model->index(0, 5).data().toString(), FormatSize(1536));
    // The Game column's tooltip shows the full description.
    EXPECT_EQ(model->index(0, 1).data(Qt::ToolTipRole).toString(), QStringLiteral("Pac-Man"));
    EXPECT_FALSE(View()->wordWrap());
    EXPECT_EQ(View()->verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
}

// Filter text to type, whether to click the clones box first, and the rows expected afterwards.
struct FilterCase {
    const char* name;
    const char* text;
    bool clones;
    QStringList rows;
};

class RomsListFilter : public RomsListWindow, public ::testing::WithParamInterface<FilterCase> { };

TEST_P(RomsListFilter, FiltersOnEveryChangeOfTheControls)
{
    // The clones box starts unchecked, so one click shows the clones.
    if (GetParam().clones)
        main->Control<QCheckBox>("CheckBox1")->click();
    main->Control<QLineEdit>("ButtonedEdit1")->setText(QString::fromLatin1(GetParam().text));
    EXPECT_EQ(Rows(), GetParam().rows);
    EXPECT_EQ(Found(), QStringLiteral("Found: %1").arg(GetParam().rows.size()));
}

// "198" matches every year, so all three archived machines show. "missing" matches nothing, even
// though galaga has no category. absent has no archive, so it is never listed even when the text
// matches it.
INSTANTIATE_TEST_SUITE_P(
    Cases, RomsListFilter,
    ::testing::Values(FilterCase{"ClonesShownWhenChecked", "", true, {"pacman", "puckman", "galaga"}},
                      FilterCase{"AsciiCaseIgnored", "PAC", false, {"pacman"}},
                      FilterCase{"YearText", "198", true, {"pacman", "puckman", "galaga"}},
                      FilterCase{"MissingIsNotAnEmptyCategory", "missing", false, {}},
                      FilterCase{"AbsentArchiveNeverListed", "absent", true, {}}),
    test::CaseName());

TEST_F(RomsListWindow, CrossButtonClearsTheTextAndRefilters)
{
    auto* edit = main->Control<QLineEdit>("ButtonedEdit1");
    edit->setText(QStringLiteral("gal"));
    EXPECT_EQ(Rows(), QStringList({"galaga"}));
    // The edit has Qt's clear button, and clearing the text refilters back to the default rows.
    ASSERT_TRUE(edit->isClearButtonEnabled());
    edit->clear();
    EXPECT_EQ(Rows(), QStringList({"pacman", "galaga"}));
}

TEST_F(RomsListWindow, SelectNoneHidesEveryRowAndSelectAllBringsThemBack)
{
    // SelectAll3 unchecks every category and hides every row. SelectAll2 checks them all again.
    Item("SelectAll3")->trigger();
    EXPECT_EQ(Found(), QStringLiteral("Found: 0"));
    Item("SelectAll2")->trigger();
    EXPECT_EQ(Rows(), QStringList({"pacman", "galaga"}));
    // Unchecking the missing-category item hides galaga, which no category names.
    Cats()->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(Rows(), QStringList({"pacman"}));
}

TEST_F(RomsListWindow, SelectionOperationsActOnTheSelectedRowsArchives)
{
    // Row 0 is pacman, so the size count reports its 1536 bytes as a message.
    View()->selectRow(0);
    Item("CountSelectionSize1")->trigger();
    EXPECT_EQ(main->prompts.messages, QStringList({FormatSize(1536)}));

    const QString destination = folder.filePath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(destination));
    // The copy asks for a folder with this title, copies the archive there and leaves the source
    // in place.
    main->pickers.folderAnswers.push_back(destination);
    Item("CopySelectiontofiles1")->trigger();
    EXPECT_EQ(main->pickers.folderTitles.last(), QStringLiteral("Select Destination Folder"));
    EXPECT_EQ(ReadFile(destination + QStringLiteral("/pacman.7z")), QByteArray(1536, 'p'));
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("roms/pacman.7z"))));

    // Row 1 is galaga. The delete asks for no folder, moves its 3-byte archive to the trash and
    // logs that size.
    View()->selectRow(1);
    const qsizetype foldersAsked = main->pickers.folderTitles.size();
    Item("Deleteselectionfiles1")->trigger();
    EXPECT_EQ(main->pickers.folderTitles.size(), foldersAsked);
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("roms/galaga.7z"))));
    EXPECT_EQ(main->LogLines().last(), QStringLiteral("Finished, files processed: 1 (moved to the trash, 3 Bytes)"));
}

// The selection names machines, not row numbers: a page switch keeps it, and a filter change
// deselects only the machines that left the view.
TEST_F(RomsListWindow, SelectionFollowsTheMachinesAcrossPageSwitchesAndFilters)
{
    main->Control<QCheckBox>("CheckBox1")->click(); // clones shown: pacman, puckman, galaga
    ASSERT_EQ(Rows(), QStringList({"pacman", "puckman", "galaga"}));
    View()->selectAll();
    const auto selectedRows = [this] {
        QStringList names;
        for (const QModelIndex& index : View()->selectionModel()->selectedRows())
            names.append(index.data().toString());
        names.sort();
        return names;
    };

    // Switching to the clones page and back must keep all three machines selected.
    main->Control<QAbstractButton>("ButtonClones")->click();
    main->Control<QAbstractButton>("ButtonRomsList")->click();
    EXPECT_EQ(selectedRows(), QStringList({"galaga", "pacman", "puckman"}));

    // The filter "man" drops galaga from the view, and galaga is deselected with it.
    main->Control<QLineEdit>("ButtonedEdit1")->setText(QStringLiteral("man"));
    EXPECT_EQ(Rows(), QStringList({"pacman", "puckman"}));
    EXPECT_EQ(selectedRows(), QStringList({"pacman", "puckman"}));

    main->Control<QLineEdit>("ButtonedEdit1")->clear();
    // Clearing the filter brings galaga back as a row but does not select it again.
    EXPECT_EQ(selectedRows(), QStringList({"pacman", "puckman"}));
}

// After a batch the list shows at once what is left on disk, whichever page is showing.
TEST_F(RomsListWindow, TheListFollowsABatchAtOnce)
{
    main->Control<QCheckBox>("CheckBox1")->click();
    main->Control<QAbstractButton>("ButtonClones")->click();
    main->Control<QComboBox>("ComboBox1")->setCurrentIndex(0); // Delete clone files
    // Confirms the batch's yes/no question.
    main->prompts.yesNoAnswers.push_back(true);
    main->Control<QAbstractButton>("ButtonGoFile")->click();

    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("roms/puckman.7z"))));
    // puckman's archive is gone and the list drops it without the page being reopened.
    EXPECT_EQ(Rows(), QStringList({"pacman", "galaga"}));
    EXPECT_EQ(Found(), QStringLiteral("Found: 2"));
}

TEST_F(RomsListWindow, ChosenCategoryListIsUsedAndRemembered)
{
    const QString catver = folder.filePath(QStringLiteral("catver.ini"));
    // A category list of the user's own, with a comment line, a Category section and a second
    // section after it.
    WriteFile(catver, ";; a list of our own\r\n[Category]\r\ngalaga=Shooter / Flying Vertical\r\n"
                      "pacman=Maze / Collect\r\n\r\n[VerAdded]\r\ngalaga=.37b\r\n");
    main->pickers.categoryListAnswers.push_back(catver);
    Item("LoadCategoryList1")->trigger();

    // Entry 2 in list order is galaga, which gets its category from the chosen file.
    EXPECT_EQ(main->Window().RomList()[2].Category(), QStringLiteral("Shooter / Flying Vertical"));
    EXPECT_EQ(Cats()->count(), 3);
    EXPECT_TRUE(main->LogLines().last().contains(QStringLiteral("catver.ini")));
    // The choice is stored under the window's settings key as a file source, together with its
    // path.
    const CategoriesChoice remembered = ReadCategoriesChoice(settings.store, QString::fromLatin1(TMain::SettingsKey));
    EXPECT_EQ(remembered.chosenSource, CategoriesChoice::Source::File);
    EXPECT_EQ(remembered.path, catver);

    Item("UseBuiltInList1")->trigger();
    // Going back to the built-in list removes galaga's category again, and the built-in choice is
    // stored.
    EXPECT_EQ(main->Window().RomList()[2].Category(), QString());
    EXPECT_EQ(ReadCategoriesChoice(settings.store, QString::fromLatin1(TMain::SettingsKey)).chosenSource,
              CategoriesChoice::Source::BuiltIn);
}

TEST(RomsListClose, ClosingDuringASelectionActionAndAnsweringYesStopsItAtTheNextArchive)
{
    QTemporaryDir folder;
    const QString roms = folder.filePath(QStringLiteral("roms/"));
    QByteArray xml = "<mame>\n";
    // 250 machines m0 to m249, each with an archive whose content is its own name.
    for (int i = 0; i < 250; ++i) {
        const QByteArray name = "m" + QByteArray::number(i);
        xml += "<machine name=\"" + name + "\"><description>" + name + "</description></machine>\n";
        WriteFile(roms + QString::fromLatin1(name) + QStringLiteral(".7z"), name);
    }
    const QString list = folder.filePath(QStringLiteral("list.xml"));
    WriteFile(list, xml + "</mame>\n");
    MainWindowHarness main;
    main.WaitForStartUp();
    main.ChooseSourceFolder(roms);
    main.pickers.fileAnswers.push_back(list);
    main.Control<QAbstractButton>("rkGlassButton2")->click();
    main.Control<QAbstractButton>("ButtonRomsList")->click();
    main.Control<QTableView>("ListView1")->selectAll();
    main.prompts.yesNoAnswers.push_back(true);
    // Runs at the action's first pump, after the first 100 archives.
    QTimer::singleShot(0, &main.Window(), [&] { main.Window().close(); });

    // The delete runs on every selected row and is interrupted by the close.
    main.Window().findChild<QAction*>(QStringLiteral("Deleteselectionfiles1"))->trigger();

    // Exactly one question is asked, the stop question, and the queued yes answers it.
    EXPECT_EQ(main.prompts.questions, QStringList({QString::fromLatin1(TMain::StopOperationQuestion)}));
    // 100 archives are moved before the stop: m0 to m9 at 2 bytes each and m10 to m99 at 3 bytes
    // each give 20 + 270 = 290 bytes.
    EXPECT_EQ(main.LogLines().mid(main.LogLines().size() - 2),
              QStringList({"Operation cancelled.", "Finished, files processed: 100 (moved to the trash, 290 Bytes)"}));
    // 250 - 100 = 150 archives remain on disk.
    EXPECT_EQ(QDir(roms).entryList(QDir::Files).size(), 150);
    // Answering yes also lets the window close.
    EXPECT_FALSE(main.Window().isVisible());
}

TEST(RomsListDiscovery, StartUpUsesTheCatverIniFoundUnderDotMame)
{
    TemporarySettings settings;
    // catver.ini under .mame/folders in the temporary settings folder is found at start-up without
    // being chosen.
    WriteFile(settings.folder.filePath(QStringLiteral(".mame/folders/catver.ini")),
              "[Category]\r\npacman=Maze / Collect\r\ngalaga=Shooter / Flying Vertical\r\n");
    MainWindowHarness main({}, &settings);
    main.WaitForStartUp();
    EXPECT_TRUE(main.LogLines().join(u'\n').contains(QStringLiteral(".mame/folders/catver.ini")));
    // Two categories are read from it: Maze / Collect and Shooter / Flying Vertical.
    EXPECT_EQ(main.Window().CategoryNames().Count(), 2);
}

} // namespace
} // namespace quarvel::test
