/*
 * Checks the main window's construction and behaviour without any list loaded: its first-run log
 * and enabled states, captions and combo items, the category check list, the page buttons, the
 * handling of a broken categories resource, the log echo, window dragging, the link label,
 * anchored layout, the read-only log, and the theme's effect on caption fit. Each test makes its
 * own harness and so its own window and settings; the theme tests restore the application's style
 * sheet afterwards.
 */
#include "app/MainWindowHarness.h"
#include "app/Theme.h"
#include "support/NamedCases.h"
#include "support/TestFiles.h"
#include "widgets/TrkGlassButton.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quarvel::test {
namespace {

using test::PrintTo;

// The first log line of every start.
const QString InitialLogLine = QStringLiteral("Log. Use Roms List page to filter roms and copy/move selections.");

// The second start-up line, whose millisecond count varies.
bool IsCategoriesLine(const QString& line)
{
    static const QRegularExpression pattern(QStringLiteral("^Categories parsed \\[\\d+ ms\\]$"));
    return pattern.match(line).hasMatch();
}

TEST(MainWindow, FirstRunState)
{
    MainWindowHarness main;
    main.WaitForStartUp();

    const QStringList log = main.LogLines();
    // After start-up the log holds exactly the first line and the categories line.
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0], InitialLogLine);
    EXPECT_TRUE(IsCategoriesLine(log[1])) << log[1].toStdString();
    EXPECT_EQ(main.Control<QLineEdit>("Edit1")->text(), QString());
    EXPECT_EQ(main.Control<QLineEdit>("Edit2")->text(), QString());
    EXPECT_TRUE(main.Control<QLineEdit>("Edit1")->isReadOnly());
    EXPECT_EQ(main.Control<QComboBox>("ComboBox3")->currentText(), QStringLiteral("Source: 7zip"));
    EXPECT_EQ(main.Window().windowTitle(), QStringLiteral("Quarvel 0.6 beta"));
    EXPECT_TRUE(main.prompts.errors.isEmpty());

    for (const char* name : {"rkGlassButton2", "ButtonClones", "ButtonRomsList", "ComboBox3", "PngSpeedButton1",
                             "Edit1", "Memo1", "Button1", "Label4"})
        EXPECT_TRUE(main.Control<QWidget>(name)->isEnabled()) << name;
    // These are the file and XML operation controls and the output folder; they stay disabled
    // until a list is loaded.
    for (const char* name :
         {"PngSpeedButton2", "Edit2", "Label1", "ComboBox1", "ButtonGoFile", "Label2", "ComboBox2", "Button3"})
        EXPECT_FALSE(main.Control<QWidget>(name)->isEnabled()) << name;
}

// No WaitForStartUp: the captions must already be in place when the window has been constructed.
TEST(MainWindow, ControlsCarryTheirCaptions)
{
    MainWindowHarness main;
    const std::pair<const char*, const char*> captions[] = {{"rkGlassButton2", "Open Mame exe/xml"},
                                                            {"ButtonClones", "Clones"},
                                                            {"ButtonRomsList", "Roms List (XML/in disk)"},
                                                            {"PngSpeedButton1", "Source roms folder"},
                                                            {"PngSpeedButton2", "Output folder"},
                                                            {"ButtonGoFile", "Go"},
                                                            {"Button3", "Go"},
                                                            {"Button1", "Check Version"},
                                                            {"CheckBox1", "Clones"},
                                                            {"CheckBoxAskFirst", "Ask before Go"},
                                                            {"CheckBoxPermanent", "Delete permanently"}};
    for (const auto& [name, caption] : captions)
        EXPECT_EQ(main.Control<QAbstractButton>(name)->text(), QString::fromLatin1(caption)) << name;
    const std::pair<const char*, const char*> labels[] = {{"Label1", "File operations"},
                                                          {"Label2", "XML operations (tbd)"},
                                                          {"Label6", "Categories"},
                                                          {"Label3", "Found:"},
                                                          {"Label4", TMain::WebAddress}};
    for (const auto& [name, caption] : labels)
        EXPECT_EQ(main.Control<QLabel>(name)->text(), QString::fromLatin1(caption)) << name;

    // The items of a combo box, in order.
    auto items = [&](const char* name) {
        QStringList texts;
        auto* combo = main.Control<QComboBox>(name);
        for (int i = 0; i < combo->count(); ++i)
            texts.append(combo->itemText(i));
        return texts;
    };
    EXPECT_EQ(items("ComboBox1"),
              QStringList({"Delete clone files", "Move clone files", "Move non-clones", "Copy non-clones"}));
    EXPECT_EQ(items("ComboBox2"), QStringList({"Remove clone entries"}));
    EXPECT_EQ(items("ComboBox3"), QStringList({"Source: 7zip", "Source: zips"}));
    EXPECT_EQ(main.Control<QLineEdit>("ButtonedEdit1")->placeholderText(),
              QStringLiteral("Filter by rom/name/year/category/manufacturer"));
}

TEST(MainWindow, CategoryCheckListStartsWithMissingCategoryAndEverythingChecked)
{
    MainWindowHarness main;
    main.WaitForStartUp();
    auto* cats = main.Control<QListWidget>("CatsBox");
    // One more item than there are categories, for "-Missing Category-", which comes first.
    ASSERT_EQ(cats->count(), main.Window().CategoryNames().Count() + 1);
    EXPECT_EQ(cats->item(0)->text(), QStringLiteral("-Missing Category-"));
    EXPECT_EQ(cats->item(1)->text(), QStringLiteral("Ball & Paddle"));
    for (int i = 0; i < cats->count(); ++i)
        EXPECT_EQ(cats->item(i)->checkState(), Qt::Checked) << i;
    // Besides the check list, the parsed categories map a machine name to its category.
    EXPECT_EQ(main.Window().Categories().FindCategory(QStringLiteral("PACMAN")), QStringLiteral("Maze / Collect"));
}

// The two page buttons act as a pair: the one for the shown page is down and the other is up. The
// open button never stays down.
TEST(MainWindow, PageButtonsSwitchPagesAndDownStates)
{
    MainWindowHarness main;
    main.WaitForStartUp();
    auto* pages = main.Control<QStackedWidget>("PageControl1");
    auto* clones = main.Control<TrkGlassButton>("ButtonClones");
    auto* romsList = main.Control<TrkGlassButton>("ButtonRomsList");
    auto* open = main.Control<TrkGlassButton>("rkGlassButton2");
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_TRUE(clones->Down());
    EXPECT_FALSE(romsList->Down());

    romsList->click();
    EXPECT_EQ(pages->currentIndex(), 1);
    EXPECT_FALSE(clones->Down());
    EXPECT_TRUE(romsList->Down());

    clones->click();
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_TRUE(clones->Down());
    EXPECT_FALSE(romsList->Down());
    EXPECT_FALSE(open->Down());
}

struct BadResource {
    const char* name;
    QByteArray bytes;
    const char* error;
};

class MainWindowBadCategoryResource : public ::testing::TestWithParam<BadResource> { };

TEST_P(MainWindowBadCategoryResource, ShowsTheLibraryErrorAndSkipsTheRestOfTheChain)
{
    // The categories resource is replaced by these bytes, so decompressing it fails with the
    // message of zlib.
    QTemporaryDir folder;
    const QString resource = folder.filePath(QStringLiteral("genres"));
    WriteFile(resource, GetParam().bytes);
    TMainServices services;
    services.genresResource = resource;
    MainWindowHarness main(services);
    main.WaitForStartUp();

    EXPECT_EQ(main.prompts.errors, QStringList({QString::fromLatin1(GetParam().error)}));
    // The chain stops at the failure, so there is no categories line and the check list stays
    // empty.
    EXPECT_EQ(main.LogLines(), QStringList({InitialLogLine}));
    EXPECT_EQ(main.Control<QListWidget>("CatsBox")->count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, MainWindowBadCategoryResource,
                         ::testing::Values(BadResource{"Empty", QByteArray(), "buffer error"},
                                           BadResource{"Truncated", Compress("[Maze]\r\npacman\r\n").left(5),
                                                       "buffer error"},
                                           BadResource{"NotZlib", "[Maze]\r\npacman\r\n", "incorrect header check"}),
                         test::CaseName());

TEST(MainWindow, GivesEveryLogLineToTheEchoAsTheMemoGetsIt)
{
    QStringList echoed;
    TMainServices services;
    services.echoLog = [&](const QString& line) { echoed.append(line); };
    MainWindowHarness main(services);
    main.WaitForStartUp();

    ASSERT_GE(echoed.size(), 1);
    // The echoed lines must match the memo's last lines one for one and in order.
    EXPECT_EQ(echoed, main.LogLines().mid(main.LogLines().size() - echoed.size()));
}

// A single mouse move at (400, 10) with the given buttons held, and no press before it.
void SendLeftDrag(QWidget* target, Qt::MouseButtons held)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(400, 10), target->mapToGlobal(QPointF(400, 10)), Qt::NoButton, held,
                     Qt::NoModifier);
    QApplication::sendEvent(target, &move);
}

TEST(MainWindow, DraggingTheTopBarOrClonesPageMovesTheWindow)
{
    MainWindowHarness main;
    // The top bar and the clones page start a move with the left button held; a right-button drag
    // does not, and the roms list page never does.
    SendLeftDrag(main.Control<QWidget>("vpnlTop"), Qt::LeftButton);
    EXPECT_EQ(main.windowMoves, 1);
    SendLeftDrag(main.Control<QWidget>("TabSheet1"), Qt::LeftButton);
    EXPECT_EQ(main.windowMoves, 2);
    SendLeftDrag(main.Control<QWidget>("TabSheet1"), Qt::RightButton);
    EXPECT_EQ(main.windowMoves, 2);
    SendLeftDrag(main.Control<QWidget>("TabSheet2"), Qt::LeftButton);
    EXPECT_EQ(main.windowMoves, 2);
}

TEST(MainWindow, LinkLabelOpensItsAddress)
{
    MainWindowHarness main;
    auto* link = main.Control<QLabel>("Label4");
    // A left-button release on the link label hands its address to the openInShell hook.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), link->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(link, &release);
    EXPECT_EQ(main.openedInShell, QStringList({QString::fromLatin1(TMain::WebAddress)}));
}

TEST(MainWindow, AnchoredControlsFollowTheWindowSize)
{
    MainWindowHarness main;
    // The offscreen screen is smaller than the design, so the window opens smaller.
    main.Window().resize(885, 630);
    QCoreApplication::processEvents();
    QWidget* memo = main.Control<QWidget>("Memo1");
    QWidget* check = main.Control<QWidget>("Button1");
    QWidget* source = main.Control<QWidget>("PngSpeedButton1");
    // At 885x630 the memo fills the width between 3-pixel margins.
    EXPECT_EQ(memo->geometry(), QRect(3, 104, 871, 450));
    const QRect checkBefore = check->geometry();

    // Growing by 100 in each direction grows the memo by 100 in both axes, moves Button1 by (100,
    // 100) and leaves the source button at the top left.
    main.Window().resize(985, 730);
    QCoreApplication::processEvents();
    EXPECT_EQ(memo->geometry(), QRect(3, 104, 971, 550));
    EXPECT_EQ(check->geometry(), checkBefore.translated(100, 100));
    EXPECT_EQ(source->geometry(), QRect(3, 2, 112, 22));
}

// A press and then a release of the key, both sent straight to target.
void SendKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
}

TEST(MainWindow, LogTakesNoTypingButIsSelectedAndCopiedByKeyboardAndTabLeavesIt)
{
    MainWindowHarness main;
    main.WaitForStartUp();
    auto* memo = main.Control<QPlainTextEdit>("Memo1");
    const QString before = memo->toPlainText();
    memo->setFocus();

    // Typed text, Return and Backspace must all leave the log unchanged.
    SendKey(memo, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    SendKey(memo, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    SendKey(memo, Qt::Key_Backspace);
    EXPECT_EQ(memo->toPlainText(), before);

    memo->moveCursor(QTextCursor::Start);
    // Shift+End from the start selects the first line only, which Ctrl+C then puts on the
    // clipboard.
    SendKey(memo, Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(memo->textCursor().selectedText(), InitialLogLine);
    SendKey(memo, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), InitialLogLine);
    EXPECT_TRUE(memo->textInteractionFlags() & Qt::TextSelectableByMouse);

    // Tab moves the focus on instead of inserting a tab into the log.
    SendKey(memo, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    EXPECT_NE(main.Window().focusWidget(), memo);
    EXPECT_EQ(memo->toPlainText(), before);
}

TEST(Theme, EveryCaptionFitsItsControlUnderTheTheme)
{
    auto& application = *qobject_cast<QApplication*>(QCoreApplication::instance());
    const QString previous = application.styleSheet();
    ASSERT_TRUE(ApplyTheme(application, QStringLiteral("Onyx Blue")));
    {
        // Scoped so that the window is destroyed before the previous style sheet is restored.
        MainWindowHarness main;
        // The theme's push buttons spend a one-pixel border and two pixels of padding a side;
        // glass captions get the width less one, as their text rectangle has.
        const std::pair<const char*, int> captioned[] = {
            {"PngSpeedButton1", 6}, {"PngSpeedButton2", 6}, {"Button1", 6},       {"ButtonGoFile", 6},
            {"rkGlassButton2", 1},  {"ButtonClones", 1},    {"ButtonRomsList", 1}};
        for (const auto& [name, spent] : captioned) {
            auto* control = main.Control<QAbstractButton>(name);
            // ensurePolished applies the theme's style sheet so that the font and the sizes
            // measured are the themed ones.
            control->ensurePolished();
            EXPECT_LE(QFontMetrics(control->font()).horizontalAdvance(control->text()), control->width() - spent)
                << name;
        }
        for (const char* name : {"CheckBoxAskFirst", "CheckBoxPermanent"}) {
            auto* box = main.Control<QAbstractButton>(name);
            box->ensurePolished();
            // The check boxes' size hint already includes their indicator, so the whole hint must
            // fit.
            EXPECT_LE(box->sizeHint().width(), box->width()) << name;
        }
        auto* link = main.Control<QLabel>("Label4");
        link->ensurePolished();
        EXPECT_LE(QFontMetrics(link->font()).horizontalAdvance(link->text()), link->width());
    }
    // Restored so that later tests run without the theme.
    application.setStyleSheet(previous);
}

TEST(Theme, OnyxBlueIsBuiltInAndUnknownThemesAreReported)
{
    auto& application = *qobject_cast<QApplication*>(QCoreApplication::instance());
    const QString previous = application.styleSheet();
    EXPECT_TRUE(ApplyTheme(application, QStringLiteral("Onyx Blue")));
    EXPECT_FALSE(application.styleSheet().isEmpty());
    // An unknown theme name is reported by a false result.
    EXPECT_FALSE(ApplyTheme(application, QStringLiteral("Nope")));
    application.setStyleSheet(previous);
}

} // namespace
} // namespace quarvel::test
