/*
 * Checks where the first window opens: FirstPlacement is given the design size, a screen's
 * available area and the window frame, and must return a client rectangle whose framed outline
 * stays inside that area. It centres the design size when there is room and shrinks each axis that
 * does not fit. The last test checks the same rule on the real main window on the offscreen
 * screen.
 */
#include "app/FirstPlacement.h"
#include "app/MainWindowHarness.h"
#include "support/NamedCases.h"

#include <QScreen>

#include <gtest/gtest.h>

namespace quarvel::test {
namespace {

using test::PrintTo;

// The design size of the main window, and the frame widths around its client area: left, top
// (title bar), right and bottom.
constexpr QSize Design(885, 630);
constexpr QMargins Frame(8, 32, 8, 8);

// One screen case: the test name, the screen's available area, and the client rectangle expected
// from FirstPlacement.
struct PlacementCase {
    const char* name;
    QRect available;
    QRect expected;
};

class FirstWindowPlacement : public ::testing::TestWithParam<PlacementCase> { };

TEST_P(FirstWindowPlacement, KeepsTheFramedWindowInsideTheAvailableArea)
{
    // It is the framed window that gets centred: on 1280x900 the framed size is 901x670, so x =
    // (1280-901)/2 + 8 = 197 and y = (900-670)/2 + 32 = 147.
    const QRect placed = FirstPlacement(Design, GetParam().available, Frame);
    EXPECT_EQ(placed, GetParam().expected);
    // Whatever the expected rectangle is, the window with its frame added must fit the available
    // area.
    EXPECT_TRUE(GetParam().available.contains(placed.marginsAdded(Frame)));
}

INSTANTIATE_TEST_SUITE_P(
    Screens, FirstWindowPlacement,
    ::testing::Values(
        PlacementCase{"RoomyScreenCentresTheDesignSize", QRect(0, 0, 1280, 900), QRect(197, 147, 885, 630)},
        // 1280x900 at a scale factor of 2, less a panel at the top.
        PlacementCase{"ScaledScreenShrinksTheWindow", QRect(0, 14, 640, 436), QRect(8, 46, 624, 396)},
        PlacementCase{"SecondScreenToTheRight", QRect(1280, 0, 1920, 1080), QRect(1797, 237, 885, 630)},
        PlacementCase{"NarrowScreenShrinksTheWidthAlone", QRect(0, 0, 800, 900), QRect(8, 147, 784, 630)}),
    test::CaseName());

// The offscreen screen is smaller than the window's design.
TEST(FirstWindowPlacement, TheWindowOpensWithItsTitleBarOnTheScreen)
{
    // Here the window comes from the harness, so the check is on the geometry the window really
    // took, with ExpectedWindowFrame added.
    MainWindowHarness main;
    const QRect available = main.Window().screen()->availableGeometry();
    // Without this precondition the test would pass without any shrinking having taken place.
    ASSERT_TRUE(available.width() < Design.width() || available.height() < Design.height())
        << "the screen holds the design: nothing to fit";
    EXPECT_TRUE(available.contains(main.Window().geometry().marginsAdded(ExpectedWindowFrame)))
        << "placed at " << main.Window().geometry().x() << "," << main.Window().geometry().y();
}

} // namespace
} // namespace quarvel::test
