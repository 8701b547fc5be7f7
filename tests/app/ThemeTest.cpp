#include "app/MainWindowHarness.h"
#include "app/Theme.h"
#include "support/Wait.h"

#include <QApplication>
#include <QImage>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstdlib>

namespace quarvel::test {
namespace {

int ColourDistance(QRgb a, QRgb b)
{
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
    const QImage unfocused = button->grab().toImage();
    main.Window().activateWindow();
    button->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(WaitUntil([button] { return button->hasFocus(); }));
    const QImage focused = button->grab().toImage();

    // The middle of each edge, where the border runs.
    const QPoint edges[] = {{unfocused.width() / 2, 0},
                            {unfocused.width() / 2, unfocused.height() - 1},
                            {0, unfocused.height() / 2},
                            {unfocused.width() - 1, unfocused.height() / 2}};
    for (const QPoint& edge : edges)
        EXPECT_GE(ColourDistance(unfocused.pixel(edge), focused.pixel(edge)), 150) << edge.x() << "," << edge.y();
}

} // namespace
} // namespace quarvel::test
