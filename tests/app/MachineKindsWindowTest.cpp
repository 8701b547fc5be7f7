/*
 * Checks the machine-kind filter and the archive-dependency rules on the Roms List page. The
 * fixture puts five .7z archives in a source folder, chooses that folder, loads MachineKindsList,
 * switches to the Roms List page and turns clones on, in that order, before every test. Rows reads
 * the first column of the view, and the tests select rows by machine name and trigger menu actions
 * with scripted answers.
 */
#include "app/MainWindowHarness.h"
#include "support/MachineKindsList.h"
#include "support/NamedCases.h"
#include "support/TestFiles.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QIcon>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quarvel::test {
namespace {

using test::PrintTo;

class MachineKindsWindow : public ::testing::Test {
protected:
    // The source folder is chosen before the list is loaded, so the archives are there when the
    // list is matched against the disk.
    void SetUp() override
    {
        main.WaitForStartUp();
        const QString roms = folder.filePath(QStringLiteral("roms/"));
        for (const char* name : {"neogeo", "mslugb", "namco51", "flipper", "galaga"})
            WriteFile(roms + QString::fromLatin1(name) + QStringLiteral(".7z"), "data");
        main.ChooseSourceFolder(roms);
        const QString list = folder.filePath(QStringLiteral("list.xml"));
        WriteFile(list, MachineKindsList);
        main.pickers.fileAnswers.push_back(list);
        main.Control<QAbstractButton>("rkGlassButton2")->click();
        main.Control<QAbstractButton>("ButtonRomsList")->click();
        main.Control<QCheckBox>("CheckBox1")->click(); // clones shown
    }

    // The text of column 0 for each row, in view order.
    QStringList Rows() const
    {
        QStringList rows;
        const QAbstractItemModel* model = View()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            rows.append(model->index(row, 0).data().toString());
        return rows;
    }
    // -1 when the machine is not in the view.
    int RowOf(const char* name) const { return int(Rows().indexOf(QString::fromLatin1(name))); }
    QTableView* View() const { return main.Control<QTableView>("ListView1"); }
    QComboBox* Kinds() const { return main.Control<QComboBox>("ComboBoxKind"); }

    QTemporaryDir folder;
    MainWindowHarness main;
};

struct KindCase {
    const char* name;
    const char* item;
    // Expected rows after choosing item, in view order.
    QStringList rows;
};

class MachineKindChoice : public MachineKindsWindow, public ::testing::WithParamInterface<KindCase> { };

TEST_P(MachineKindChoice, ShowsOnlyThatKind)
{
    const int item = Kinds()->findText(QString::fromLatin1(GetParam().item));
    ASSERT_GE(item, 0);
    Kinds()->setCurrentIndex(item);
    EXPECT_EQ(Rows(), GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(
    Items, MachineKindChoice,
    ::testing::Values(KindCase{"AllMachines", "All machines", {"neogeo", "mslugb", "namco51", "flipper", "galaga"}},
                      KindCase{"GamesOnly", "Games only", {"mslugb", "galaga"}},
                      KindCase{"WorkingGamesOnly", "Working games only", {"mslugb"}}),
    test::CaseName());

TEST_F(MachineKindsWindow, StartsWithAllMachines)
{
    EXPECT_EQ(Kinds()->currentText(), QStringLiteral("All machines"));
}

// The clone takes ROMs from its absent parent, and through it from the BIOS, which is there.
TEST_F(MachineKindsWindow, ARowThatLacksAnArchiveIsMarkedAndSaysWhatItNeeds)
{
    // mslugb has its archive here but not its parent's, so it is marked with an icon and a tooltip
    // that names the missing archive.
    const QModelIndex clone = View()->model()->index(RowOf("mslugb"), 0);
    EXPECT_FALSE(clone.data(Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_EQ(clone.data(Qt::ToolTipRole).toString(), QStringLiteral("Needs: mslug.7z"));
    const QModelIndex galaga = View()->model()->index(RowOf("galaga"), 0);
    // A row that lacks nothing has no icon, and its tooltip is just the machine's name.
    EXPECT_FALSE(galaga.data(Qt::DecorationRole).isValid());
    EXPECT_EQ(galaga.data(Qt::ToolTipRole).toString(), QStringLiteral("galaga"));
    EXPECT_EQ(clone.data().toString(), QStringLiteral("mslugb"));
}

// The menu action's object name, the answer to the question, and whether roms/neogeo.7z must still
// exist afterwards.
struct TakeAwayCase {
    const char* name;
    const char* menuItem;
    bool answer;
    bool kept;
};

class TakingANeededArchive : public MachineKindsWindow, public ::testing::WithParamInterface<TakeAwayCase> { };

TEST_P(TakingANeededArchive, AsksFirstAndKeepsItOnNo)
{
    const QString destination = folder.filePath(QStringLiteral("out"));
    // Only the move action uses the folder answer; for delete it stays queued and unused.
    main.pickers.folderAnswers.push_back(destination);
    ASSERT_TRUE(QDir().mkpath(destination));
    View()->selectRow(RowOf("neogeo"));
    main.prompts.yesNoAnswers.push_back(GetParam().answer);
    // neogeo is still needed by the present mslugb, so the action must ask before it touches the
    // archive.
    main.Window().findChild<QAction*>(QString::fromLatin1(GetParam().menuItem))->trigger();

    EXPECT_EQ(main.prompts.questions, QStringList({"1 present machine needs the archives you chose: mslugb  Go on?"}));
    EXPECT_EQ(QFile::exists(folder.filePath(QStringLiteral("roms/neogeo.7z"))), GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(Answers, TakingANeededArchive,
                         ::testing::Values(TakeAwayCase{"DeleteNo", "Deleteselectionfiles1", false, true},
                                           TakeAwayCase{"DeleteYes", "Deleteselectionfiles1", true, false},
                                           TakeAwayCase{"MoveNo", "MoveSelectiontofiles1", false, true}),
                         test::CaseName());

TEST_F(MachineKindsWindow, CopyingOrTakingWhatNobodyNeedsAsksNothing)
{
    const QString destination = folder.filePath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(destination));
    View()->selectRow(RowOf("neogeo"));
    main.pickers.folderAnswers.push_back(destination);
    // A copy leaves neogeo.7z in place, so nothing that needs it loses it, and no question is
    // asked.
    main.Window().findChild<QAction*>(QStringLiteral("CopySelectiontofiles1"))->trigger();
    View()->selectRow(RowOf("flipper"));
    // flipper is needed by no present machine, so it is deleted without a question.
    main.Window().findChild<QAction*>(QStringLiteral("Deleteselectionfiles1"))->trigger();
    EXPECT_TRUE(main.prompts.questions.isEmpty());
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("roms/flipper.7z"))));
}

} // namespace
} // namespace quarvel::test
