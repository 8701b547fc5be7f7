/*
 * Drives the main window through its batch operations on archive folders: deleting, moving or
 * copying clones and originals, cancelling through the Go button, closing mid-run, the
 * confirmation question, the two saved check boxes and the undo. The fixture writes each archive
 * as a .7z file holding its own name's bytes, imports an XML machine list through the harness's
 * scripted file picker, and sets the output folder. Run then selects an operation, clicks Go and
 * returns only the log lines that run added. Timers queued before Run fire inside the run's pump,
 * which is how cancel and close are tested mid-run.
 */
#include "app/MainWindowHarness.h"
#include "support/NamedCases.h"
#include "support/QtPrinters.h"
#include "support/ScopedUserData.h"
#include "support/TestFiles.h"
#include "text/SizeText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace quarvel::test {
namespace {

using test::PrintTo;

// A machine list whose clones are all clones of the first original.
QByteArray MachineList(const QStringList& originals, const QStringList& clones)
{
    // Every clone names originals.first() in cloneof, so a call with clones needs at least one
    // original.
    QByteArray xml = "<?xml version=\"1.0\"?>\n<mame build=\"0.251\">\n";
    for (const QString& name : originals)
        xml += "\t<machine name=\"" + name.toUtf8() + "\">\n\t\t<description>" + name.toUtf8()
               + "</description>\n\t</machine>\n";
    for (const QString& name : clones)
        xml += "\t<machine name=\"" + name.toUtf8() + "\" cloneof=\"" + originals.first().toUtf8()
               + "\">\n\t\t<description>" + name.toUtf8() + "</description>\n\t</machine>\n";
    return xml + "</mame>\n";
}

QStringList NumberedNames(const QString& prefix, int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names.append(prefix + QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')));
    return names;
}

QStringList Archives(const QTemporaryDir& folder)
{
    // Gives file names only, sorted by name, so they compare directly with the expected lists.
    return QDir(folder.path()).entryList(QDir::Files, QDir::Name);
}

// The controls that would change the lists, the folders or the tables a batch walks.
const QStringList ListChangingControls{"rkGlassButton2",  "ComboBox3", "ButtonRomsList", "PngSpeedButton1",
                                       "PngSpeedButton2", "Edit2",     "ComboBox1"};

class BatchWindow : public ::testing::Test {
protected:
    void SetUp() override { main.WaitForStartUp(); }

    // Imports the list with the archives of the given names in the source folder and the output
    // folder set in Edit2. Go runs without a question, as before there was one.
    void Prepare(const QStringList& originals, const QStringList& clones, const QStringList& archived)
    {
        main.Control<QCheckBox>("CheckBoxAskFirst")->setChecked(false);
        // Each archive holds its name's bytes, so its size is the name's length. "a.7z" is 1 byte
        // and each of c000 to c299 is 4 bytes, giving 400 Bytes for 100 of them and 1200 for all
        // 300.
        for (const QString& name : archived)
            WriteFile(source.filePath(name + QStringLiteral(".7z")), name.toUtf8());
        main.ChooseSourceFolder(source.path());
        const QString list = listFolder.filePath(QStringLiteral("list.xml"));
        WriteFile(list, MachineList(originals, clones));
        // The queued path answers the file picker that the import button opens.
        main.pickers.fileAnswers.push_back(list);
        main.Control<QAbstractButton>("rkGlassButton2")->click();
        // The trailing separator is part of the folder path the questions quote.
        main.Control<QLineEdit>("Edit2")->setText(output.path() + QDir::separator());
    }

    // Chooses the operation, clicks Go and returns the lines the run added to the log.
    QStringList Run(int item)
    {
        main.Control<QComboBox>("ComboBox1")->setCurrentIndex(item);
        // Counting the lines first keeps the earlier import lines out of the result. The click
        // returns only when the run has ended.
        const qsizetype before = main.LogLines().size();
        Go()->click();
        return main.LogLines().mid(before);
    }

    QAbstractButton* Go() const { return main.Control<QAbstractButton>("ButtonGoFile"); }

    QStringList EnabledOf(const QStringList& names)
    {
        QStringList enabled;
        for (const QString& name : names)
            if (main.Window().findChild<QWidget*>(name)->isEnabled())
                enabled.append(name);
        return enabled;
    }

    QTemporaryDir source;
    QTemporaryDir output;
    QTemporaryDir listFolder;
    ScopedUserData userData;
    TemporarySettings settings;
    // Declared last, the harness is destroyed before the settings it points to and the folders it
    // uses.
    MainWindowHarness main{{}, &settings};
};

struct OperationCase {
    const char* name;
    // item is the ComboBox1 index that Run selects. As the log lines below show, 0 deletes clones,
    // 1 moves clones, 2 moves originals and 3 copies originals.
    int item;
    QStringList log;
    QStringList sourceAfter;
    QStringList outputAfter;
};

class BatchOperationWindow : public BatchWindow, public ::testing::WithParamInterface<OperationCase> { };

TEST_P(BatchOperationWindow, ActsOnTheArchivesOfItsListAndLogsTheCount)
{
    // The clones are b and d and the originals a, c and e, but only a, b and c are archived. So
    // one clone of 1 byte and two originals of 1 byte each are present, as every case's counts
    // show.
    Prepare({"a", "c", "e"}, {"b", "d"}, {"a", "b", "c"});
    EXPECT_EQ(Run(GetParam().item), GetParam().log);
    EXPECT_EQ(Archives(source), GetParam().sourceAfter);
    EXPECT_EQ(Archives(output), GetParam().outputAfter);
    // The button's caption goes back from Cancel once the run ends.
    EXPECT_EQ(Go()->text(), QStringLiteral("Go"));
    EXPECT_TRUE(main.prompts.errors.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Operations, BatchOperationWindow,
    ::testing::Values(
        OperationCase{"DeleteClones",
                      0,
                      {"Deleting clones..", "Done, 1 clones deleted (moved to the trash, 1 Bytes)"},
                      {"a.7z", "c.7z"},
                      {}},
        OperationCase{"MoveClones", 1, {"Moving clones..", "Done, 1 clones moved."}, {"a.7z", "c.7z"}, {"b.7z"}},
        OperationCase{
            "MoveOriginals", 2, {"Moving originals..", "Done, 2 originals moved."}, {"b.7z"}, {"a.7z", "c.7z"}},
        OperationCase{"CopyOriginals",
                      3,
                      {"Copying originals..", "Done, 2 originals copied."},
                      {"a.7z", "b.7z", "c.7z"},
                      {"a.7z", "c.7z"}}),
    test::CaseName());

TEST_F(BatchWindow, CancelClickLetThroughByThePumpStopsTheRunAtThatMark)
{
    const QStringList clones = NumberedNames(QStringLiteral("c"), 300);
    Prepare({"p"}, clones, clones);
    // Runs at the run's first pump, after the first 100 names.
    QTimer::singleShot(0, Go(), [this] { Go()->click(); });

    // The 100 names handled before the pump are 4 bytes each, hence 400 Bytes.
    EXPECT_EQ(Run(0), QStringList({"Deleting clones..", "Operation cancelled.",
                                   "Done, 100 clones deleted (moved to the trash, 400 Bytes)"}));
    QStringList untouched;
    for (const QString& name : clones.mid(100))
        untouched.append(name + QStringLiteral(".7z"));
    EXPECT_EQ(Archives(source), untouched);
    EXPECT_EQ(Go()->text(), QStringLiteral("Go"));
    EXPECT_TRUE(Go()->isEnabled());
    // Every control disabled for the run is enabled again after a cancel.
    EXPECT_EQ(EnabledOf(ListChangingControls), ListChangingControls);
}

TEST_F(BatchWindow, ControlsThatChangeTheListsAreDisabledWhileTheRunPumpsButCancelIsNot)
{
    const QStringList clones = NumberedNames(QStringLiteral("c"), 300);
    Prepare({"p"}, clones, clones);
    QStringList enabledWhileRunning;
    QString captionWhileRunning;
    // Samples the controls from inside the run, where only the Go button, now captioned Cancel,
    // may be enabled.
    QTimer::singleShot(0, Go(), [&] {
        enabledWhileRunning = EnabledOf(ListChangingControls + QStringList{"ButtonGoFile"});
        captionWhileRunning = Go()->text();
    });

    EXPECT_EQ(Run(1).last(), QStringLiteral("Done, 300 clones moved."));
    EXPECT_EQ(enabledWhileRunning, QStringList({"ButtonGoFile"}));
    EXPECT_EQ(captionWhileRunning, QStringLiteral("Cancel"));
    EXPECT_EQ(Go()->text(), QStringLiteral("Go"));
    EXPECT_TRUE(Go()->isEnabled());
    EXPECT_EQ(Archives(output).size(), 300);
}

struct CloseCase {
    const char* name;
    bool stop;
    QStringList log;
    qsizetype archivesLeft;
};

class CloseDuringBatch : public BatchWindow, public ::testing::WithParamInterface<CloseCase> { };

TEST_P(CloseDuringBatch, AsksWhetherToStopAndClosesOnlyWhenStopped)
{
    const QStringList clones = NumberedNames(QStringLiteral("c"), 300);
    Prepare({"p"}, clones, clones);
    // The answer to the stop question that the close raises.
    main.prompts.yesNoAnswers.push_back(GetParam().stop);
    // Runs at the run's first pump, after the first 100 names.
    QTimer::singleShot(0, &main.Window(), [this] { main.Window().close(); });

    // A yes stops the run after the first 100 clones, leaving 200. A no lets all 300 go, and the
    // window stays shown.
    EXPECT_EQ(Run(0), GetParam().log);
    EXPECT_EQ(main.prompts.questions, QStringList({QString::fromLatin1(TMain::StopOperationQuestion)}));
    EXPECT_EQ(main.Window().isVisible(), !GetParam().stop);
    EXPECT_EQ(Archives(source).size(), GetParam().archivesLeft);
    main.Close();
    // Closing writes the settings, and they name the source folder chosen in Prepare.
    EXPECT_TRUE(settings.Document().value_or(QString()).contains(source.path())) << "the settings were not written";
}

INSTANTIATE_TEST_SUITE_P(Answers, CloseDuringBatch,
                         ::testing::Values(CloseCase{"YesStopsAtTheNextArchive",
                                                     true,
                                                     {"Deleting clones..", "Operation cancelled.",
                                                      "Done, 100 clones deleted (moved to the trash, 400 Bytes)"},
                                                     200},
                                           CloseCase{
                                               "NoKeepsTheWindowAndTheRun",
                                               false,
                                               {"Deleting clones..", "Done, 300 clones deleted (moved to the trash, "
                                                                         + FormatSize(1200) + ")"},
                                               0}),
                         test::CaseName());

TEST_F(BatchWindow, ClosingWhileNothingRunsAsksNothing)
{
    Prepare({"p"}, {"c"}, {"c"});
    // With no run going, closing needs no answer and hides the window at once.
    main.Window().close();
    EXPECT_FALSE(main.Window().isVisible());
    EXPECT_TRUE(main.prompts.questions.isEmpty());
}

struct QuestionCase {
    const char* name;
    int item;
    bool permanently;
    const char* question; // %1 for the output folder
};

class BatchQuestion : public BatchWindow, public ::testing::WithParamInterface<QuestionCase> { };

// The box says what the command line's dry run counts: the archives there, their size, and where they go.
TEST_P(BatchQuestion, ShowsTheDryRunsFiguresAndNoTouchesNothing)
{
    // Archived are a, b, cc and d, and a d.7z already sits in the output folder. Deleting finds
    // clones b and d, 2 archives of 1 byte each. Moving finds b alone, since d would collide with
    // the existing file. Copying finds original a alone, since cc is no machine of the list and c
    // has no archive.
    Prepare({"a", "c"}, {"b", "d"}, {"a", "b", "cc", "d"});
    WriteFile(output.filePath(QStringLiteral("d.7z")), "older");
    main.Control<QCheckBox>("CheckBoxAskFirst")->setChecked(true);
    main.Control<QCheckBox>("CheckBoxPermanent")->setChecked(GetParam().permanently);
    const QStringList before = Archives(source);

    // No log line and an unchanged source folder show that nothing ran past the question.
    EXPECT_TRUE(Run(GetParam().item).isEmpty());

    EXPECT_EQ(main.prompts.questions,
              QStringList{QString::fromLatin1(GetParam().question).arg(output.path() + QDir::separator())});
    EXPECT_EQ(Archives(source), before);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, BatchQuestion,
    ::testing::Values(
        QuestionCase{"DeleteToTheTrash", 0, false, "Delete clone files: 2 archives, 2 Bytes, to the trash.  Go on?"},
        QuestionCase{"DeletePermanently", 0, true,
                     "Delete clone files: 2 archives, 2 Bytes, deleted permanently.  Go on?"},
        QuestionCase{"MoveWithOneInTheWay", 1, false,
                     "Move clone files: 1 archives, 1 Bytes, to %1. 1 more would fail: the output folder has files of "
                     "their names.  Go on?"},
        QuestionCase{"Copy", 3, false, "Copy non-clones: 1 archives, 1 Bytes, to %1.  Go on?"}),
    test::CaseName());

TEST_F(BatchWindow, YesRunsTheBatchAskedAbout)
{
    Prepare({"a"}, {"b"}, {"a", "b"});
    main.Control<QCheckBox>("CheckBoxAskFirst")->setChecked(true);
    // The yes for the question the run asks before it starts.
    main.prompts.yesNoAnswers.push_back(true);

    EXPECT_EQ(Run(0), QStringList({"Deleting clones..", "Done, 1 clones deleted (moved to the trash, 1 Bytes)"}));

    EXPECT_EQ(main.prompts.questions.size(), 1);
    EXPECT_EQ(Archives(source), QStringList{"a.7z"});
    // Trashed files land under the trash's files folder with their content intact.
    EXPECT_EQ(ReadFile(userData.Trash() + QStringLiteral("/files/b.7z")), "b");
}

TEST_F(BatchWindow, NothingToActOnIsNotAskedAbout)
{
    // Clone b has no archive, so with nothing to act on, the run goes ahead without asking and
    // logs a zero count.
    Prepare({"a"}, {"b"}, {"a"});
    main.Control<QCheckBox>("CheckBoxAskFirst")->setChecked(true);

    EXPECT_EQ(Run(0), QStringList({"Deleting clones..", "Done, 0 clones deleted (moved to the trash, 0 Bytes)"}));

    EXPECT_TRUE(main.prompts.questions.isEmpty());
}

TEST_F(BatchWindow, BothChoicesSurviveARestart)
{
    Prepare({"a"}, {"b"}, {"b"});
    main.Control<QCheckBox>("CheckBoxPermanent")->setChecked(true);
    // Prepare left AskFirst unchecked, and Permanent is now checked, so the two boxes hold
    // opposite values and a swap between them would show.
    main.Close();

    MainWindowHarness again({}, &settings);
    again.WaitForStartUp();

    EXPECT_FALSE(again.Control<QCheckBox>("CheckBoxAskFirst")->isChecked());
    EXPECT_TRUE(again.Control<QCheckBox>("CheckBoxPermanent")->isChecked());
    EXPECT_TRUE(settings.Document().value_or(QString()).contains(
        QStringLiteral("<DeletePermanently>1</DeletePermanently>\r\n    <AskBeforeBatch>0</AskBeforeBatch>")));
}

// The undo is offered where the log is and where the list is; either brings the archives back,
// and the list shows them again.
TEST_F(BatchWindow, UndoLastOperationPutsTheArchivesBackAndTheListFollows)
{
    // Deleting the two archived clones, b and c, gives the two actions that the undo reports.
    Prepare({"a"}, {"b", "c"}, {"a", "b", "c"});
    Run(0);
    ASSERT_EQ(Archives(source), QStringList{"a.7z"});

    const qsizetype before = main.LogLines().size();
    main.Window().findChild<QAction*>(QStringLiteral("UndoLastOperation1"))->trigger();

    EXPECT_EQ(main.LogLines().mid(before).last(), QStringLiteral("Undo done, 2 of 2 actions undone."));
    EXPECT_EQ(Archives(source), QStringList({"a.7z", "b.7z", "c.7z"}));
    EXPECT_TRUE(QDir(userData.Trash() + QStringLiteral("/files")).isEmpty());
    // Each machine in the list is marked as on disk again after the undo.
    for (std::size_t machine = 0; machine < main.Window().RomList().size(); ++machine)
        EXPECT_TRUE(main.Window().RomList()[machine].InDisk()) << machine;

    // The second undo action finds the same journal already undone.
    main.Window().findChild<QAction*>(QStringLiteral("UndoLastOperation2"))->trigger();
    EXPECT_TRUE(main.LogLines().last().contains(QStringLiteral(" was undone already, on ")));
}

TEST_F(BatchWindow, TheLogsMenuOffersTheUndoBesideCopyAndSelectAll)
{
    auto* memo = main.Control<QWidget>("Memo1");
    // Emitting the signal directly opens the menu as a right click at that point would.
    emit memo->customContextMenuRequested(QPoint(5, 5));

    QMenu* shown = nullptr;
    // The menu is found as the visible top-level QMenu, since the test holds no pointer to it.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* menu = qobject_cast<QMenu*>(widget); menu && menu->isVisible())
            shown = menu;
    }
    ASSERT_NE(shown, nullptr);
    QStringList items;
    for (const QAction* action : shown->actions())
        if (!action->isSeparator())
            items.append(action->text().remove(u'&').section(u'\t', 0, 0));
    EXPECT_TRUE(items.contains(QStringLiteral("Copy")));
    EXPECT_EQ(items.last(), QStringLiteral("Undo last operation"));
    // Closed so the open menu does not outlast the test.
    shown->close();
}

TEST_F(BatchWindow, NothingToUndoSaysSo)
{
    // Nothing has run in this test, so no journal exists.
    main.Window().findChild<QAction*>(QStringLiteral("UndoLastOperation1"))->trigger();
    EXPECT_EQ(main.LogLines().last(), QStringLiteral("Nothing to undo: no file operation has left a journal."));
}

} // namespace
} // namespace quarvel::test
