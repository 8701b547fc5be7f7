#include "audit/DirectoryPool.h"

#include "fileops/CancelFlag.h"
#include "reporting/EventPump.h"
#include "reporting/ProgressSink.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace quarvel {

namespace {

// How often the waiting thread moves the progress and runs the pump.
constexpr std::chrono::milliseconds ReportEvery{50};

struct SharedWork {
    SharedWork(const QStringList& archivePaths, const ArchiveReader& archiveReader, std::vector<ArchiveDirectory>& read)
        : paths(archivePaths)
        , reader(archiveReader)
        , directories(read)
    {
    }

    const QStringList& paths;
    const ArchiveReader& reader;
    std::vector<ArchiveDirectory>& directories;
    std::atomic<qsizetype> next{0};
    std::atomic<qsizetype> done{0};
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::condition_variable finished;
};

void ReadUntilEmpty(SharedWork& work)
{
    for (qsizetype at = work.next++; at < work.paths.size() && !work.stop; at = work.next++) {
        work.directories[std::size_t(at)] = work.reader(work.paths[at]);
        // The waiting thread moves the progress on its own clock; it is woken only to finish, as
        // waking it for each of thousands of cached archives would cost more than reading them.
        if (++work.done == work.paths.size()) {
            const std::lock_guard lock(work.mutex);
            work.finished.notify_one();
        }
    }
}

unsigned ThreadCount(qsizetype archives)
{
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return unsigned(std::clamp<qsizetype>(archives, 1, std::min(cores, DirectoryPool::MostThreads)));
}

} // namespace

std::optional<std::vector<ArchiveDirectory>> DirectoryPool::Read(const QStringList& paths, const ArchiveReader& reader,
                                                                 OperationReporting reporting, const CancelFlag& cancel)
{
    std::vector<ArchiveDirectory> directories(std::size_t(paths.size()));
    SharedWork work(paths, reader, directories);
    reporting.progress.SetMaximum(ProgressValue(std::size_t(paths.size())));
    std::vector<std::jthread> threads;
    for (unsigned i = 0; i < ThreadCount(paths.size()); ++i)
        threads.emplace_back([&work] { ReadUntilEmpty(work); });
    while (work.done < paths.size() && !work.stop) {
        {
            std::unique_lock lock(work.mutex);
            work.finished.wait_for(lock, ReportEvery, [&work] { return work.done == work.paths.size(); });
        }
        reporting.progress.SetPosition(ProgressValue(std::size_t(work.done.load())));
        reporting.pump.ProcessEvents();
        if (cancel.IsRequested())
            work.stop = true;
    }
    threads.clear();
    reporting.progress.SetPosition(ProgressValue(std::size_t(work.done.load())));
    // The threads may read every archive before the loop above looks at the flag: a stop asked
    // for by then, even before the audit began, still stops it.
    if (work.stop || cancel.IsRequested())
        return std::nullopt;
    return directories;
}

} // namespace quarvel
