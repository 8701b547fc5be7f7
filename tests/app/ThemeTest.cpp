/*
 * Applies the "Onyx Blue" theme to the running QApplication and checks rendered pixels of widgets
 * under it. OnyxBlueTheme saves the application's style sheet before ApplyTheme and restores it
 * after each test, so the theme does not carry into later tests. ColourDistance sums the absolute
 * red, green and blue differences, and the tests compare grabbed images with thresholds on it
 * rather than with exact colours.
 */
#include "app/Theme.h"
#include "app/MainWindowHarness.h"
#include "support/NamedCases.h"
#include "support/Wait.h"

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <cstdlib>

namespace quarvel::test {
namespace {

using test::PrintTo;

int ColourDistance(QRgb a, QRgb b)
{
    // Alpha is ignored; for example, (10,20,30) against (0,25,30) gives 10+5+0 = 15, and the
    // result lies between 0 and 765.
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// The application under the program's theme, as the program runs it.
class OnyxBlueTheme : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous_ = Application().styleSheet();
        ASSERT_TRUE(ApplyTheme(Application(), QStringLiteral("Onyx Blue")));
    }
    void TearDown() override { Application().setStyleSheet(previous_); }

    static QApplication& Application() { return *qobject_cast<QApplication*>(QCoreApplication::instance()); }

private:
    QString previous_;
};

TEST_F(OnyxBlueTheme, AFocusedPushButtonHasABorderThatStandsOut)
{
    MainWindowHarness main;
    main.WaitForStartUp();
    auto* button = main.Control<QPushButton>("PngSpeedButton1");
    // The unfocused image is taken before focus moves, so the same button can be compared with
    // itself.
    const QImage unfocused = button->grab().toImage();
    main.Window().activateWindow();
    button->setFocus(Qt::TabFocusReason);
    // Focus can arrive later than setFocus returns, so the test waits for it before grabbing
    // again.
    ASSERT_TRUE(WaitUntil([button] { return button->hasFocus(); }));
    const QImage focused = button->grab().toImage();

    // The middle of each edge, where the border runs.
    const QPoint edges[] = {{unfocused.width() / 2, 0},
                            {unfocused.width() / 2, unfocused.height() - 1},
                            {0, unfocused.height() / 2},
                            {unfocused.width() - 1, unfocused.height() / 2}};
    // Each edge midpoint must change by a summed distance of at least 150 between the two grabs.
    for (const QPoint& edge : edges)
        EXPECT_GE(ColourDistance(unfocused.pixel(edge), focused.pixel(edge)), 150) << edge.x() << "," << edge.y();
}

struct ScrollBarCase {
    const char* name;
    Qt::Orientation orientation;
};

class OnyxBlueScrollBar : public OnyxBlueTheme, public ::testing::WithParamInterface<ScrollBarCase> { };

// Whether the area holds a pixel of the theme's arrow colour.
bool HoldsAnArrow(const QImage& image, const QRect& area)
{
    constexpr QRgb ArrowColour = 0xffc3c8d8;
    // Bounds are inclusive, because QRect's bottom() and right() are the last row and column
    // inside the area.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (ColourDistance(image.pixel(x, y), ArrowColour) < 30)
                return true;
    return false;
}

TEST_P(OnyxBlueScrollBar, DrawsAnArrowAtEachEnd)
{
    const bool vertical = GetParam().orientation == Qt::Vertical;
    QScrollBar bar(GetParam().orientation);
    bar.setRange(0, 100);
    bar.setValue(50);
    bar.resize(vertical ? QSize(14, 200) : QSize(200, 14));
    const QImage image = bar.grab().toImage();

    // The 14-pixel square at each end of the 200-pixel bar, across its full 14-pixel thickness;
    // for example, the vertical bar's last square covers rows 186 to 199.
    constexpr int End = 14;
    const QRect first = vertical ? QRect(0, 0, 14, End) : QRect(0, 0, End, 14);
    const QRect last = vertical ? QRect(0, 200 - End, 14, End) : QRect(200 - End, 0, End, 14);
    EXPECT_TRUE(HoldsAnArrow(image, first));
    EXPECT_TRUE(HoldsAnArrow(image, last));
}

INSTANTIATE_TEST_SUITE_P(Orientations, OnyxBlueScrollBar,
                         ::testing::Values(ScrollBarCase{"Vertical", Qt::Vertical},
                                           ScrollBarCase{"Horizontal", Qt::Horizontal}),
                         test::CaseName());

} // namespace
} // namespace quarvel::test
