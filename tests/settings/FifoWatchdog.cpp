#include "settings/FifoWatchdog.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quarvel::test {

namespace {

// How often the watchdog tries again once its patience has run out.
constexpr std::chrono::milliseconds RetryStep{10};

} // namespace

FifoWatchdog::FifoWatchdog(QString path, std::chrono::milliseconds patience)
    : path_(std::move(path))
    , thread_([this, patience] { Watch(patience); })
{
}

FifoWatchdog::~FifoWatchdog()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stopRequested_.notify_all();
    thread_.join();
}

void FifoWatchdog::Watch(std::chrono::milliseconds patience)
{
    if (WaitForStop(patience))
        return;
    do
        ReleaseWaitingReader();
    while (!WaitForStop(RetryStep));
}

bool FifoWatchdog::WaitForStop(std::chrono::milliseconds time)
{
    std::unique_lock lock(mutex_);
    return stopRequested_.wait_for(lock, time, [this] { return stopping_; });
}

// Without a reader waiting, a non-blocking open for writing fails at once and does nothing.
void FifoWatchdog::ReleaseWaitingReader()
{
    const QByteArray path = QFile::encodeName(path_);
    struct stat status { };
    if (::stat(path.constData(), &status) != 0 || !S_ISFIFO(status.st_mode))
        return;
    const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK);
    if (fd < 0)
        return;
    released_ = true;
    ::close(fd);
}

} // namespace quarvel::test
