#pragma once

#include "audit/ArchiveReader.h"
#include "reporting/OperationReporting.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace quarvel {

class CancelFlag;

// Reads the directories of many archives on a few threads. Only directories are ever held,
// never an archive's data, so memory grows with the entries listed and not with the archives'
// sizes; the threads read one archive each at a time.
class DirectoryPool {
public:
    // Disks serve a few readers at once well; more only queue.
    static constexpr unsigned MostThreads = 4;

    // The directories of the archives at paths, in their order; nothing when cancel was requested
    // before the last one was read. Progress counts archives read; the pump runs on the calling
    // thread while it waits.
    static std::optional<std::vector<ArchiveDirectory>> Read(const QStringList& paths, const ArchiveReader& reader,
                                                             OperationReporting reporting, const CancelFlag& cancel);
};

} // namespace quarvel
