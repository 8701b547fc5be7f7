#pragma once

#include "fileops/ArchiveItem.h"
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
struct ArchiveLocations;

// The batch operations over the clone and original name lists.
enum class BatchOperation { DeleteClones, MoveClones, MoveOriginals, CopyOriginals };

// Every batch operation, in the order the user is offered them.
inline constexpr std::array<BatchOperation, 4> BatchOperations{
    BatchOperation::DeleteClones, BatchOperation::MoveClones, BatchOperation::MoveOriginals,
    BatchOperation::CopyOriginals};

// The operation's name as the user chooses it: "Delete clone files", "Move clone files", ...
QString BatchOperationTitle(BatchOperation operation);
// True when the operation walks CloneNames, false when it walks OriginalNames.
bool WalksCloneNames(BatchOperation operation);
// Where the operation puts the archive called fileName; empty for a deletion.
QString BatchDestinationPath(BatchOperation operation, const ArchiveLocations& locations, const QString& fileName);
// True when a done action leaves no archive in the source folder: deletions and moves.
bool RemovesFromSource(BatchOperation operation);
// Whether the operation replaces an archive already at its destination; only the copy does.
ExistingDestination BatchExistingDestination(BatchOperation operation);

struct BatchOutcome {
    int done = 0;           // archives deleted, moved or copied
    std::int64_t bytes = 0; // their size
    int failed = 0;         // archives whose action failed, each with its error line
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
