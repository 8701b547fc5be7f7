#include "fileops/BatchOperation.h"

#include "fileops/ArchiveLocations.h"
#include "fileops/CancelFlag.h"
#include "reporting/EventPump.h"
#include "reporting/LogSink.h"
#include "reporting/ProgressSink.h"
#include "text/TextFunctions.h"

#include <algorithm>
#include <array>
#include <exception>

namespace quarvel {

namespace {

// The table is read by the operation's value.
constexpr bool TableFollowsTheEnum()
{
    for (std::size_t i = 0; i < BatchOperationTable.size(); ++i)
        if (BatchOperationTable[i].operation != static_cast<BatchOperation>(i))
            return false;
    return true;
}
static_assert(TableFollowsTheEnum());

ArchiveActionOutcome Act(const BatchOperationInfo& info, JournaledActions& actions, const ArchiveLocations& locations,
                         const QString& fileName)
{
    const FolderFile source = locations.Source(fileName);
    if (info.Deletes())
        return actions.Delete(source);
    if (info.RemovesFromSource())
        return actions.Move(source, locations.Destination(fileName));
    return actions.Copy(source, locations.Destination(fileName), info.existing);
}

// One name's archive; anything that goes wrong on the way, running out of memory included, fails
// that name alone.
ArchiveActionOutcome ActOnArchive(const BatchOperationInfo& info, JournaledActions& actions,
                                  const ArchiveLocations& locations, const QString& fileName)
{
    try {
        return Act(info, actions, locations, fileName);
    } catch (const std::exception&) {
        return ArchiveActionOutcome::Of({FileActionResult::Failed});
    }
}

QString FinalLine(const BatchOperationInfo& info, const BatchOutcome& outcome, Deletion deletion)
{
    const QString line = QStringLiteral("Done, ") + QString::number(outcome.done)
                         + QString::fromLatin1(info.finalSuffix);
    if (info.Deletes())
        return line + u' ' + DeletionNote(deletion, outcome.bytes);
    return line;
}

// A name whose archive is not in the source folder is passed over without a word: most machines of a
// list have none. The action finds that out itself, so the common case costs no extra look.
bool ArchiveWasMissing(FileActionResult result)
{
    return result == FileActionResult::SourceMissing || result == FileActionResult::SourceIsFolder
           || result == FileActionResult::NoFolder;
}

} // namespace

const BatchOperationInfo& BatchOperationInfo::Of(BatchOperation operation)
{
    return BatchOperationTable[static_cast<std::size_t>(operation)];
}

BatchOutcome RunBatchOperation(BatchOperation operation, const ArchiveItems& archives,
                               const ArchiveLocations& locations, CancelFlag& cancel, LogSink& log,
                               ProgressSink& progress, EventPump& pump, JournaledActions& actions,
                               const ArchiveResultSink& onResult)
{
    cancel.Clear();
    const BatchOperationInfo& info = BatchOperationInfo::Of(operation);
    if (!info.Deletes() && !locations.CheckDestinationFolder(log))
        return {};
    locations.RemoveStaleTemporaryCopies(info.folders);
    // Events handled in the pump may refill the lists; the walk stays on the archives it started with.
    const ArchiveItems walked = archives;
    if (!walked.empty())
        progress.SetMaximum(ProgressValue(walked.size() - 1));
    log.AppendLine(QString::fromLatin1(info.startLine));

    BatchOutcome outcome;
    int pumpCounter = 0;
    for (std::size_t i = 0; i < walked.size(); ++i) {
        if (cancel.IsRequested()) {
            log.AppendLine(QStringLiteral("Operation cancelled."));
            outcome.cancelled = true;
            break;
        }
        const ArchiveActionOutcome result = ActOnArchive(info, actions, locations, walked[i].fileName);
        bool foldersUsable = true;
        if (result.IsDone()) {
            ++outcome.done;
            outcome.bytes += result.bytes;
        } else if (!ArchiveWasMissing(result.Result())) {
            ++outcome.failed;
            log.AppendLine(QString::fromLatin1(info.errorPrefix)
                           + LogSafeText(PathOf(locations.Source(walked[i].fileName)), WholeText) + QStringLiteral(": ")
                           + result.Reason());
            // A stop of the action's own says why below; otherwise the folders may say it.
            if (result.stopLine.isEmpty())
                foldersUsable = locations.CheckFolderAccess(info.folders, log);
        }
        if (onResult)
            onResult(walked[i], result.Result());
        if (!result.stopLine.isEmpty()) {
            log.AppendLine(result.stopLine);
            outcome.stopped = true;
            break;
        }
        if (!foldersUsable)
            break;
        if (++pumpCounter == PumpEveryItems) {
            pumpCounter = 0;
            progress.SetPosition(ProgressValue(i));
            pump.ProcessEvents();
        }
    }
    log.AppendLine(FinalLine(info, outcome, actions.DeletionMode()));
    return outcome;
}

} // namespace quarvel
