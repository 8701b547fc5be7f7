#pragma once

#include "fileops/ArchiveItem.h"
#include "fileops/BatchOperation.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace quarvel {

struct ArchiveLocations;

// One archive a batch would act on, as the folders show it now.
struct ArchiveForecast {
    QString source;
    QString destination; // empty for a deletion
    bool wouldFail = false; // a file of its name is at a destination the operation never replaces
    std::int64_t bytes = 0;
};

// What a batch operation would do, read from the folders without touching a file: the figures
// the command line's dry run prints and the window asks about before a run.
struct BatchForecast {
    int archives = 0; // that would be acted on
    std::int64_t bytes = 0;
    int wouldFail = 0;

    // Archives that are not in the source folder are passed over, as the run passes them over;
    // onArchive hears of each one that is there.
    static BatchForecast Of(BatchOperation operation, const ArchiveItems& archives, const ArchiveLocations& locations,
                            const std::function<void(const ArchiveForecast&)>& onArchive = {});
};

} // namespace quarvel
