#include "app/ProgressBarSink.h"

#include <QProgressBar>

#include <algorithm>

namespace quarvel {

void ProgressBarSink::SetMaximum(int maximum)
{
    // Qt draws a range of 0..0 as an endless busy animation that runs, and costs processor
    // time, long after the work is over; a range with nothing in it is an empty bar instead.
    bar_->setRange(0, std::max(maximum, 1));
}

void ProgressBarSink::SetPosition(int position)
{
    bar_->setValue(position);
}

} // namespace quarvel
