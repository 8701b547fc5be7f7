/*
 * Predicts a batch by looking at each archive's source file and destination without changing any
 * file. The totals keep archives that would be acted on apart from those that would fail. The
 * optional callback sees every archive present in the source folder, failing ones included.
 */
#include "fileops/BatchForecast.h"

#include "fileops/ArchiveLocations.h"

#include <QFileInfo>

namespace quarvel {

BatchForecast BatchForecast::Of(BatchOperation operation, const ArchiveItems& archives,
                                const ArchiveLocations& locations,
                                const std::function<void(const ArchiveForecast&)>& onArchive)
{
    const BatchOperationInfo& info = BatchOperationInfo::Of(operation);
    BatchForecast forecast;
    for (const ArchiveItem& archive : archives) {
        const QFileInfo source(PathOf(locations.Source(archive.fileName)));
        // A missing source, or one that is not a file, is neither counted nor reported to the
        // callback.
        if (!source.isFile())
            continue;
        ArchiveForecast one;
        one.source = source.filePath();
        one.destination = info.Deletes() ? QString() : PathOf(locations.Destination(archive.fileName));
        // Only a copy or move whose operation keeps existing files fails, and only when its
        // destination already exists. A deletion has no destination, so it never fails here.
        one.wouldFail = !one.destination.isEmpty() && info.existing == ExistingDestination::Keep
                        && QFileInfo::exists(one.destination);
        if (one.wouldFail) {
            ++forecast.wouldFail;
        } else {
            // Failing archives add no bytes. With two archives of 10 and 20 bytes where the
            // second's destination exists under Keep, the forecast gives archives 1, bytes 10,
            // wouldFail 1.
            one.bytes = source.size();
            ++forecast.archives;
            forecast.bytes += one.bytes;
        }
        if (onArchive)
            onArchive(one);
    }
    return forecast;
}

} // namespace quarvel
