/*
 * Renders a glass button in its idle, hot, pressed and down states and compares single pixels of
 * the image with expected grey levels. The checks cover the gloss, tint, outline and corners, the
 * gloss-level clamp, disabled looks, tiny sizes, double density and the caption. Each test builds
 * a fresh GlassButtonFixture and configures the button. It drives the button into a state with
 * Show or the fixture's pointer helpers, and only then calls RenderImage, since the picture
 * reflects the state at render time. Parameterised suites pair a named case with the values it
 * expects.
 */
#include "support/NamedCases.h"
#include "widgets/GlassButtonFixture.h"
#include "widgets/RenderImage.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace quarvel::test {
namespace {

using test::PrintTo;

// On the grey 100 background with frame #303030 the outline colour is 74.
enum class Look { Idle, Hot, Pressed, DownNotHot, DownAndHot };

// Maps a Look onto button state. DownNotHot and DownAndHot set the down flag, Hot and DownAndHot
// hover at the corner point, and Pressed presses there; Idle only clears the down flag. The
// Pressed case expects exactly the pixels of DownAndHot.
void Show(GlassButtonFixture& fixture, Look look)
{
    fixture.button.SetDown(look == Look::DownNotHot || look == Look::DownAndHot);
    if (look == Look::Hot || look == Look::DownAndHot)
        fixture.Hover({0, 0});
    if (look == Look::Pressed)
        fixture.Press({0, 0});
}

// One pixel to check: its logical x and y, and the level handed to Grey to build the expected
// colour.
struct ExpectedPixel {
    int x;
    int y;
    int level;
};

// A named paint scenario: the look, the glossy level and the glossy flag set before Show, and the
// pixels the rendered image must hold.
struct LookCase {
    const char* name;
    Look look;
    int glossyLevel;
    bool glossy;
    std::vector<ExpectedPixel> pixels;
};

class GlassButtonLook : public ::testing::TestWithParam<LookCase> { };

// Level and flag are set before Show so both the state change and the render see them; each
// mismatch reports its coordinates.
TEST_P(GlassButtonLook, PaintsThePixelRules)
{
    GlassButtonFixture fixture;
    fixture.button.SetGlossyLevel(GetParam().glossyLevel);
    fixture.button.SetGlossy(GetParam().glossy);
    Show(fixture, GetParam().look);
    const QImage image = RenderImage(fixture.button);
    for (const ExpectedPixel& pixel : GetParam().pixels)
        EXPECT_EQ(image.pixel(pixel.x, pixel.y), Grey(pixel.level)) << "pixel " << pixel.x << "," << pixel.y;
}

// The default button is 144 by 32, so columns 0 and 143 and rows 0 and 31 are its edges. The hot
// case checks the outline, the four corner pixels that stay background (100) and the pixels next
// to each corner.
INSTANTIATE_TEST_SUITE_P(
    States, GlassButtonLook,
    ::testing::Values(
        LookCase{
            "IdleShowsOnlyTheBackground", Look::Idle, 37, true, {{0, 0, 100}, {5, 0, 100}, {1, 1, 100}, {5, 16, 100}}},
        LookCase{"HotBodyOutlineAndCorners",
                 Look::Hot,
                 37,
                 true,
                 {{5, 1, 220}, {5, 2, 217},   {5, 16, 143},  {5, 30, 143},  {5, 0, 74},   {5, 31, 74},
                  {0, 5, 74},  {143, 5, 74},  {1, 0, 82},    {0, 1, 82},    {142, 0, 82}, {143, 1, 82},
                  {0, 30, 82}, {1, 31, 82},   {143, 30, 82}, {142, 31, 82}, {1, 1, 110},  {142, 1, 110},
                  {1, 30, 91}, {142, 30, 91}, {0, 0, 100},   {143, 0, 100}, {0, 31, 100}, {143, 31, 100}}},
        LookCase{"GlossyLevelZeroStillGlosses", Look::Hot, 0, true, {{5, 1, 206}, {5, 2, 199}, {5, 16, 100}}},
        LookCase{"GlossyOffLeavesOnlyTheOutline",
                 Look::Hot,
                 37,
                 false,
                 {{5, 1, 100}, {5, 16, 100}, {5, 0, 74}, {1, 1, 80}, {1, 0, 82}}},
        LookCase{"DownNotHotIsTintedTwice",
                 Look::DownNotHot,
                 37,
                 true,
                 {{5, 2, 240}, {5, 16, 129}, {1, 5, 55}, {5, 1, 55}, {142, 5, 119}, {5, 30, 119}}},
        LookCase{"DownAndHotIsTintedOnce",
                 Look::DownAndHot,
                 37,
                 true,
                 {{5, 2, 196}, {5, 16, 81}, {1, 5, 55}, {142, 5, 119}}},
        LookCase{"PressedLooksLikeDownAndHot",
                 Look::Pressed,
                 37,
                 true,
                 {{5, 2, 196}, {5, 16, 81}, {1, 5, 55}, {142, 5, 119}}}),
    test::CaseName());

TEST(GlassButton, GlossFadesRowByRowOverTheUpperHalf)
{
    GlassButtonFixture fixture;
    fixture.Hover();
    const QImage image = RenderImage(fixture.button);
    // The tint makes 100 into 143; rows 1 to 15 are then lit with g = 176, 170, ..., 92.
    for (int row = 0; row < 15; ++row) {
        // Row 0 has lift 176, so 143 + 112 * 176 / 256 = 143 + 77 = 220, the level the hot case
        // expects at (5, 1). Row 1 has lift 170, and integer division gives 143 + 74 = 217.
        const int lift = 176 - 6 * row;
        EXPECT_EQ(image.pixel(70, 1 + row), Grey(143 + (255 - 143) * lift / 256)) << "row " << row;
    }
    // Rows 16 to 30, the lower half of the body, keep the plain tint.
    for (int row = 15; row < 30; ++row)
        EXPECT_EQ(image.pixel(70, 1 + row), Grey(143)) << "row " << row;
}

struct GlossCase {
    const char* name;
    int level;
    int gloss;
};

class GlassButtonGloss : public ::testing::TestWithParam<GlossCase> { };

TEST_P(GlassButtonGloss, DerivesTheBodyAlphaFromTheLevel)
{
    // An empty caption is enough here, since only the mapping from level to gloss is checked; a
    // new button reports 0 before any level is set.
    TrkGlassButton button(QString{});
    EXPECT_EQ(button.Gloss(), 0);
    button.SetGlossyLevel(GetParam().level);
    EXPECT_EQ(button.Gloss(), GetParam().gloss);
}

// Levels above 100 give the same gloss as 100, and negative levels give 0.
INSTANTIATE_TEST_SUITE_P(Levels, GlassButtonGloss,
                         ::testing::Values(GlossCase{"Window", 37, 72}, GlossCase{"Zero", 0, 0},
                                           GlossCase{"Full", 100, 196}, GlossCase{"AboveFullClamps", 150, 196},
                                           GlossCase{"NegativeClampsToZero", -5, 0}),
                         test::CaseName());

// Disabling a hovered button renders the body as plain background (100). Disabling a down button
// keeps the down level 129, the same as the DownNotHot case.
TEST(GlassButton, DisabledKeepsTheDownLookButDropsTheHotOne)
{
    GlassButtonFixture hot;
    hot.Hover();
    hot.button.setEnabled(false);
    EXPECT_EQ(RenderImage(hot.button).pixel(5, 16), Grey(100));

    GlassButtonFixture down;
    down.button.SetDown(true);
    down.button.setEnabled(false);
    EXPECT_EQ(RenderImage(down.button).pixel(5, 16), Grey(129));
}

struct TinySize {
    const char* name;
    QSize size;
};

class GlassButtonTiny : public ::testing::TestWithParam<TinySize> { };

// The gloss divides by half the body's height; a body of one row or none has no gloss.
TEST_P(GlassButtonTiny, PaintsEveryLookWithoutFailing)
{
    for (const Look look : {Look::Idle, Look::Hot, Look::Pressed, Look::DownNotHot, Look::DownAndHot}) {
        // Each look gets a fresh fixture at the case size, with a long caption, tab stop on and
        // flat off. The only check is that the rendered image keeps the requested size.
        GlassButtonFixture fixture(GetParam().size, QStringLiteral("Open Mame exe/xml"));
        fixture.button.SetTabStop(true);
        fixture.button.SetFlat(false);
        Show(fixture, look);
        const QImage image = RenderImage(fixture.button);
        EXPECT_EQ(image.size(), GetParam().size);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, GlassButtonTiny,
                         ::testing::Values(TinySize{"OnePixel", {1, 1}}, TinySize{"TwoByTwo", {2, 2}},
                                           TinySize{"ThreeByThree", {3, 3}}, TinySize{"FourByFour", {4, 4}},
                                           TinySize{"OneRow", {144, 1}}, TinySize{"TwoRows", {144, 2}},
                                           TinySize{"ThreeRows", {144, 3}}, TinySize{"ThreeColumns", {3, 32}}),
                         test::CaseName());

// At height 3 only row 1 is body, so it gets the hot tint 143 and no gloss, unlike row 1 of the
// full-height button (220).
TEST(GlassButton, ABodyOfOneRowIsTintedWithoutGloss)
{
    GlassButtonFixture fixture({144, 3});
    fixture.Hover({5, 1});
    EXPECT_EQ(RenderImage(fixture.button).pixel(5, 1), Grey(143));
}

TEST(GlassButton, HighDensityAppliesThePixelRulesToEveryDeviceRow)
{
    GlassButtonFixture fixture;
    fixture.Hover();
    // Scale 2 doubles both sides of the 144 by 32 button. Each logical pixel checked must fill its
    // whole 2 by 2 device block.
    const QImage image = RenderImage(fixture.button, 2);
    ASSERT_EQ(image.size(), QSize(288, 64));
    const ExpectedPixel logical[] = {{5, 1, 220}, {5, 2, 217}, {5, 16, 143}, {5, 0, 74}, {1, 1, 110}, {0, 0, 100}};
    for (const ExpectedPixel& pixel : logical)
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx)
                EXPECT_EQ(image.pixel(2 * pixel.x + dx, 2 * pixel.y + dy), Grey(pixel.level))
                    << "pixel " << pixel.x << "," << pixel.y << " device " << dx << "," << dy;
}

// Draws the caption in a 20-pixel font, with red as the font colour and green as the disabled
// colour. Finding either colour in the image then tells which one drew the text. The enabled state
// is set after the colours.
QImage CaptionImage(const QString& caption, QSize size, bool enabled = true)
{
    GlassButtonFixture fixture(size, caption);
    QFont big = fixture.button.font();
    big.setPixelSize(20);
    fixture.button.setFont(big);
    fixture.button.SetFontColor(QColor(255, 0, 0));
    fixture.button.SetColorDisabled(QColor(0, 255, 0));
    fixture.button.setEnabled(enabled);
    return RenderImage(fixture.button);
}

// Scans row by row and stops at the first exact match; an image with no pixels gives false.
bool Holds(const QImage& image, QRgb color)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == color)
                return true;
    return false;
}

TEST(GlassButton, CaptionUsesTheFontColourOrTheDisabledColour)
{
    // The caption IHI fits in 80 by 32, so no elision interferes with the colour check.
    const QImage enabled = CaptionImage(QStringLiteral("IHI"), {80, 32});
    EXPECT_TRUE(Holds(enabled, qRgb(255, 0, 0)));
    EXPECT_FALSE(Holds(enabled, qRgb(0, 255, 0)));
    const QImage disabled = CaptionImage(QStringLiteral("IHI"), {80, 32}, false);
    EXPECT_TRUE(Holds(disabled, qRgb(0, 255, 0)));
    EXPECT_FALSE(Holds(disabled, qRgb(255, 0, 0)));
}

TEST(GlassButton, ALongCaptionEndsInAnEllipsis)
{
    const QString caption = QStringLiteral("Roms List (XML/in disk)");
    GlassButtonFixture fixture({60, 32});
    QFont big = fixture.button.font();
    big.setPixelSize(20);
    // Elides to 59 pixels with the same 20-pixel font that CaptionImage sets. The full caption
    // must then draw exactly like this pre-elided text, so the button has to elide to the same
    // width and marker.
    const QString elided = QFontMetrics(big).elidedText(caption, Qt::ElideRight, 59);
    // U+2026 is the horizontal ellipsis; asserting it first proves the caption really overflows
    // the width.
    ASSERT_TRUE(elided.endsWith(QChar(0x2026)));
    EXPECT_EQ(CaptionImage(caption, {60, 32}), CaptionImage(elided, {60, 32}));
}

TEST(GlassButton, PressingShiftsTheCaptionOnePixel)
{
    GlassButtonFixture idle({80, 32}, QStringLiteral("IHI"));
    GlassButtonFixture pressed({80, 32}, QStringLiteral("IHI"));
    // With gloss off on both buttons, the body is flat and the caption is the only detail to
    // follow.
    idle.button.SetGlossy(false);
    pressed.button.SetGlossy(false);
    pressed.Press();
    const QImage before = RenderImage(idle.button);
    const QImage after = RenderImage(pressed.button);
    // Every inner pixel of the pressed image must equal the idle pixel one up and one to the left,
    // so the whole caption moves by one in each direction.
    for (int y = 3; y < 27; ++y)
        for (int x = 3; x < 75; ++x)
            ASSERT_EQ(after.pixel(x + 1, y + 1), before.pixel(x, y)) << x << "," << y;
}

} // namespace
} // namespace quarvel::test
