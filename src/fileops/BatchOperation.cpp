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

struct OperationTexts {
    const char* item;
    const char* startLine;
    const char* errorPrefix;
    const char* finalSuffix;
    FolderUses folders;
};

constexpr std::array<OperationTexts, 4> Texts{{
    {"Delete clone files",
     "Deleting clones..",
     "Error: can't delete ",
     " clones deleted",
     {FolderUse::Change, FolderUse::None}},
    {"Move clone files",
     "Moving clones..",
     "Error: can't move ",
     " clones moved.",
     {FolderUse::Change, FolderUse::Change}},
    {"Move non-clones",
     "Moving originals..",
     "Error: can't move ",
     " originals moved.",
     {FolderUse::Change, FolderUse::Change}},
    {"Copy non-clones",
     "Copying originals..",
     "Error: can't copy ",
     " originals copied.",
     {FolderUse::Read, FolderUse::Change}},
}};

const OperationTexts& TextsOf(BatchOperation operation)
{
    return Texts[static_cast<std::size_t>(operation)];
}

ArchiveActionOutcome Act(BatchOperation operation, JournaledActions& actions, const ArchiveLocations& locations,
                         const QString& fileName)
{
    const FolderFile source = locations.Source(fileName);
    switch (operation) {
    case BatchOperation::DeleteClones:
        return actions.Delete(source);
    case BatchOperation::MoveClones:
    case BatchOperation::MoveOriginals:
        return actions.Move(source, locations.Destination(fileName));
    case BatchOperation::CopyOriginals:
        return actions.Copy(source, locations.Destination(fileName), BatchExistingDestination(operation));
    }
    return ArchiveActionOutcome::Of({FileActionResult::Failed});
}

// One name's archive; anything that goes wrong on the way, running out of memory included, fails
// that name alone.
ArchiveActionOutcome ActOnArchive(BatchOperation operation, JournaledActions& actions,
                                  const ArchiveLocations& locations, const QString& fileName)
{
    try {
        return Act(operation, actions, locations, fileName);
    } catch (const std::exception&) {
        return ArchiveActionOutcome::Of({FileActionResult::Failed});
    }
}

QString FinalLine(BatchOperation operation, const BatchOutcome& outcome, Deletion deletion)
{
    const QString line = QStringLiteral("Done, ") + QString::number(outcome.done)
                         + QString::fromLatin1(TextsOf(operation).finalSuffix);
    if (operation == BatchOperation::DeleteClones)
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

QString BatchOperationTitle(BatchOperation operation)
{
    return QString::fromLatin1(TextsOf(operation).item);
}

bool WalksCloneNames(BatchOperation operation)
{
    return operation == BatchOperation::DeleteClones || operation == BatchOperation::MoveClones;
}

QString BatchDestinationPath(BatchOperation operation, const ArchiveLocations& locations, const QString& fileName)
{
    return operation == BatchOperation::DeleteClones ? QString() : PathOf(locations.Destination(fileName));
}

bool RemovesFromSource(BatchOperation operation)
{
    return operation != BatchOperation::CopyOriginals;
}

ExistingDestination BatchExistingDestination(BatchOperation operation)
{
    return operation == BatchOperation::CopyOriginals ? ExistingDestination::Replace : ExistingDestination::Keep;
}

BatchOutcome RunBatchOperation(BatchOperation operation, const ArchiveItems& archives,
                               const ArchiveLocations& locations, CancelFlag& cancel, LogSink& log,
                               ProgressSink& progress, EventPump& pump, JournaledActions& actions,
                               const ArchiveResultSink& onResult)
{
    cancel.Clear();
    const OperationTexts& texts = TextsOf(operation);
    if (texts.folders.destination != FolderUse::None && !locations.CheckDestinationFolder(log))
        return {};
    locations.RemoveStaleTemporaryCopies(texts.folders);
    // Events handled in the pump may refill the lists; the walk stays on the archives it started with.
    const ArchiveItems walked = archives;
    if (!walked.empty())
        progress.SetMaximum(ProgressValue(walked.size() - 1));
    log.AppendLine(QString::fromLatin1(texts.startLine));

    BatchOutcome outcome;
    int pumpCounter = 0;
    for (std::size_t i = 0; i < walked.size(); ++i) {
        if (cancel.IsRequested()) {
            log.AppendLine(QStringLiteral("Operation cancelled."));
            outcome.cancelled = true;
            break;
        }
        const ArchiveActionOutcome result = ActOnArchive(operation, actions, locations, walked[i].fileName);
        bool foldersUsable = true;
        if (result.IsDone()) {
            ++outcome.done;
            outcome.bytes += result.bytes;
        } else if (!ArchiveWasMissing(result.Result())) {
            ++outcome.failed;
            log.AppendLine(QString::fromLatin1(texts.errorPrefix)
                           + LogSafeText(PathOf(locations.Source(walked[i].fileName)), WholeText) + QStringLiteral(": ")
                           + result.Reason());
            // A stop of the action's own says why below; otherwise the folders may say it.
            if (result.stopLine.isEmpty())
                foldersUsable = locations.CheckFolderAccess(texts.folders, log);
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
    log.AppendLine(FinalLine(operation, outcome, actions.DeletionMode()));
    return outcome;
}

} // namespace quarvel
