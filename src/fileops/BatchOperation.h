#pragma once

#include "fileops/ArchiveItem.h"
#include "fileops/ArchiveLocations.h"
#include "fileops/FileActions.h"
#include "fileops/JournaledActions.h"

#include <QStringList>

#include <array>
#include <cstdint>

namespace quarvel {

class CancelFlag;
class EventPump;
class LogSink;
class ProgressSink;

// The batch operations over the clone and original name lists.
enum class BatchOperation { DeleteClones, MoveClones, MoveOriginals, CopyOriginals };

// One batch operation as the window, the run, the dry run and the command line all describe it.
struct BatchOperationInfo {
    BatchOperation operation;
    const char* title; // as the window offers it and the journal names it: "Delete clone files"
    const char* words; // the command line's command: "clones delete"
    bool walksClones; // CloneNames, else OriginalNames
    FolderUses folders;
    ExistingDestination existing; // only the copy replaces an archive already at its destination
    // The run's log: its first line, what starts an archive's error line, what follows the count.
    const char* startLine;
    const char* errorPrefix;
    const char* finalSuffix;
    // The dry run's: the verb of an archive's line, what follows the count.
    const char* previewVerb;
    const char* previewSuffix;

    static const BatchOperationInfo& Of(BatchOperation operation);
    QString Title() const { return QString::fromLatin1(title); }
    // A deletion has no output folder.
    bool Deletes() const { return folders.destination == FolderUse::None; }
    // A done action leaves no archive in the source folder: deletions and moves.
    bool RemovesFromSource() const { return folders.source == FolderUse::Change; }
};

// Every batch operation, in the order of BatchOperation, which is the order the user is offered them.
inline constexpr std::array<BatchOperationInfo, 4> BatchOperationTable{{
    {BatchOperation::DeleteClones,
     "Delete clone files",
     "clones delete",
     true,
     {FolderUse::Change, FolderUse::None},
     ExistingDestination::Keep,
     "Deleting clones..",
     "Error: can't delete ",
     " clones deleted",
     "delete",
     " clones would be deleted"},
    {BatchOperation::MoveClones,
     "Move clone files",
     "clones move",
     true,
     {FolderUse::Change, FolderUse::Change},
     ExistingDestination::Keep,
     "Moving clones..",
     "Error: can't move ",
     " clones moved.",
     "move",
     " clones would be moved"},
    {BatchOperation::MoveOriginals,
     "Move non-clones",
     "originals move",
     false,
     {FolderUse::Change, FolderUse::Change},
     ExistingDestination::Keep,
     "Moving originals..",
     "Error: can't move ",
     " originals moved.",
     "move",
     " originals would be moved"},
    {BatchOperation::CopyOriginals,
     "Copy non-clones",
     "originals copy",
     false,
     {FolderUse::Read, FolderUse::Change},
     ExistingDestination::Replace,
     "Copying originals..",
     "Error: can't copy ",
     " originals copied.",
     "copy",
     " originals would be copied"},
}};

struct BatchOutcome {
    int done = 0; // archives deleted, moved or copied
    std::int64_t bytes = 0; // their size
    int failed = 0; // archives whose action failed, each with its error line
    bool cancelled = false; // the cancel flag stopped the walk before its end
    // A failure every following archive would share ended the walk: a volume without a trash, a
    // journal that could not be written.
    bool stopped = false;
};

// Deletes, moves or copies every archive whose file is in the source folder through the journaled
// actions, logging the start line, an error line per archive that fails, with its reason, and the final
// line with the count; a deletion's final line also says whether the archives went to the trash, and
// their size. Archives that are not there are passed over silently. A failure whose reason lies with a
// folder (gone, read-only, closed to this user) or with the volume (no trash there), or a journal that
// cannot be written, stops the walk after its line with one more line that says why. Every 100 archives
// the progress moves to the index reached and the pump runs; the cancel flag, cleared on entry, is read
// before every archive. A move or copy whose destination folder is not set or does not exist logs one
// error line and touches nothing; otherwise the temporary copies killed runs left in the folders the
// operation uses go first. Deletions never read the destination folder. Moves never replace an archive;
// the copy replaces one. onResult hears of every archive tried.
BatchOutcome RunBatchOperation(BatchOperation operation, const ArchiveItems& archives,
                               const ArchiveLocations& locations, CancelFlag& cancel, LogSink& log,
                               ProgressSink& progress, EventPump& pump, JournaledActions& actions,
                               const ArchiveResultSink& onResult = {});

} // namespace quarvel
