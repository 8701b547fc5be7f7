#pragma once

#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace quarvel::test {

// Opening a FIFO for reading waits until a writer comes. Once its patience runs out, the
// watchdog plays that writer, again and again until it is destroyed, so code that wrongly
// opens the FIFO at path fails its test instead of hanging the run.
class FifoWatchdog {
public:
    explicit FifoWatchdog(QString path, std::chrono::milliseconds patience = std::chrono::seconds(5));
    ~FifoWatchdog();
    FifoWatchdog(const FifoWatchdog&) = delete;
    FifoWatchdog& operator=(const FifoWatchdog&) = delete;

    // Whether a reader was waiting on the FIFO and had to be let go.
    bool ReleasedAReader() const { return released_; }

private:
    void Watch(std::chrono::milliseconds patience);
    bool WaitForStop(std::chrono::milliseconds time);
    void ReleaseWaitingReader();

    QString path_;
    std::mutex mutex_;
    std::condition_variable stopRequested_;
    bool stopping_ = false;
    std::atomic<bool> released_ = false;
    std::thread thread_;
};

} // namespace quarvel::test
