/*
 * Opens each kind of QtPrompts box and checks its icon, that its title is the application caption,
 * and that it is wide enough for the bold title plus title-bar buttons. The box is modal and
 * blocks the call that shows it. Show therefore arms a zero-delay timer first. The timer fires
 * inside the box's own event loop, records what the active modal widget shows, and clicks its
 * first button so the call returns.
 */
#include "app/QtPrompts.h"
#include "app/TMain.h"
#include "support/NamedCases.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace quarvel::test {
namespace {

using test::PrintTo;

// A window system's title bar spends at least this much beside its caption on its buttons.
constexpr int TitleBarButtonsAtLeast = 100;

// What the box showed, taken while it was open.
struct ShownBox {
    // Stays false if the timer found no modal message box, and the test then fails on it.
    bool shown = false;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    int width = 0;
};

struct BoxCase {
    const char* name;
    std::function<void(QtPrompts&)> show;
    QMessageBox::Icon icon;
};

class QtPromptsBox : public ::testing::TestWithParam<BoxCase> {
protected:
    void SetUp() override
    {
        // Sets the application name to the caption, which the test expects as the box title.
        // TearDown restores the old name so later tests see the original.
        previousName_ = QApplication::applicationName();
        QApplication::setApplicationName(QString::fromLatin1(TMain::Caption));
    }
    void TearDown() override { QApplication::setApplicationName(previousName_); }

    // Shows the box, reads it once it is open and closes it with its first button.
    ShownBox Show()
    {
        ShownBox seen;
        // The lambda captures seen by reference. This holds because the show call below does not
        // return until the box is closed.
        QTimer::singleShot(0, [&seen] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            seen = {true, box->icon(), box->windowTitle(), box->width()};
            // Clicking the first button closes the box, which lets the blocking show call return.
            box->buttons().first()->click();
        });
        QtPrompts prompts;
        GetParam().show(prompts);
        return seen;
    }

private:
    QString previousName_;
};

TEST_P(QtPromptsBox, ShowsItsIconAndRoomForItsWholeTitle)
{
    const ShownBox seen = Show();
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.icon, GetParam().icon);
    EXPECT_EQ(seen.title, QString::fromLatin1(TMain::Caption));
    // Uses the bold application font to measure the title. The box must be at least the title's
    // advance plus 100 pixels wide, so the title bar does not clip its caption.
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    EXPECT_GE(seen.width, QFontMetrics(titleFont).horizontalAdvance(seen.title) + TitleBarButtonsAtLeast);
}

// A size message shows no icon, an error shows the critical icon, and a yes/no question shows the
// question icon.
INSTANTIATE_TEST_SUITE_P(
    Boxes, QtPromptsBox,
    ::testing::Values(
        BoxCase{"SizeMessageHasNoIcon", [](QtPrompts& p) { p.ShowMessage(QStringLiteral("1.50 KB")); },
                QMessageBox::NoIcon},
        BoxCase{"Error", [](QtPrompts& p) { p.ShowError(QStringLiteral("Oops")); }, QMessageBox::Critical},
        BoxCase{"Question", [](QtPrompts& p) { p.AskYesNo(QStringLiteral("Stop?")); }, QMessageBox::Question}),
    test::CaseName());

} // namespace
} // namespace quarvel::test
