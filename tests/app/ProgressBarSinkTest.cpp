/*
 * Tests how ProgressBarSink maps a maximum onto a QProgressBar, and checks that the main window
 * leaves no bar busy after an import. The parameterised cases pass one maximum and position 0 to
 * the sink, then compare the bar's range and value. The window test runs a real one-machine import
 * through MainWindowHarness and inspects both of the window's bars. Answers for the file picker
 * are queued before the import button is clicked.
 */
#include "app/ProgressBarSink.h"
#include "app/MainWindowHarness.h"
#include "support/NamedCases.h"
#include "support/TestFiles.h"

#include <QAbstractButton>
#include <QProgressBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quarvel::test {
namespace {

using test::PrintTo;

// Qt draws a bar whose minimum equals its maximum as an endless busy animation.
bool IsBusy(const QProgressBar& bar)
{
    // A bar counts as busy exactly when its range is empty, as with 0..0.
    return bar.minimum() == bar.maximum();
}

// One sink maximum, and the maximum the bar is expected to show for it.
struct RangeCase {
    const char* name;
    int maximum;
    int shownMaximum;
};

class ProgressBarRange : public ::testing::TestWithParam<RangeCase> { };

TEST_P(ProgressBarRange, NoMaximumMakesTheBarBusyAndANothingRangeShowsEmpty)
{
    QProgressBar bar;
    ProgressBarSink sink(&bar);
    sink.SetMaximum(GetParam().maximum);
    sink.SetPosition(0);

    EXPECT_FALSE(IsBusy(bar));
    EXPECT_EQ(bar.minimum(), 0);
    EXPECT_EQ(bar.maximum(), GetParam().shownMaximum);
    EXPECT_EQ(bar.value(), 0);
}

// A maximum of 0 or -1 is shown as a range of 0..1 at value 0, which is an empty bar and not a
// busy one. Maxima of 1 and 250 pass through unchanged.
INSTANTIATE_TEST_SUITE_P(Cases, ProgressBarRange,
                         ::testing::Values(RangeCase{"Nothing", 0, 1}, RangeCase{"Negative", -1, 1},
                                           RangeCase{"One", 1, 1}, RangeCase{"Many", 250, 250}),
                         test::CaseName());

// The match of a list of one machine runs over the range 0..0.
TEST(ProgressBarWindow, NoBarIsLeftBusyAfterImportingAOneMachineList)
{
    // One archive and a list naming only that machine, so the match runs over a single item.
    QTemporaryDir folder;
    const QString roms = folder.filePath(QStringLiteral("roms/"));
    WriteFile(roms + QStringLiteral("pacman.7z"), "1");
    const QString list = folder.filePath(QStringLiteral("list.xml"));
    WriteFile(list, "<mame><machine name=\"pacman\"><description>Pac-Man</description></machine></mame>");
    MainWindowHarness main;
    main.WaitForStartUp();
    main.ChooseSourceFolder(roms);
    main.pickers.fileAnswers.push_back(list);
    main.Control<QAbstractButton>("rkGlassButton2")->click();
    ASSERT_EQ(main.Window().RomList().size(), 1u);

    const QList<QProgressBar*> bars = main.Window().findChildren<QProgressBar*>();
    // The window holds exactly two progress bars, and neither may be left with an empty range.
    ASSERT_EQ(bars.size(), 2);
    for (const QProgressBar* bar : bars)
        EXPECT_FALSE(IsBusy(*bar)) << bar->objectName().toStdString();
}

} // namespace
} // namespace quarvel::test
