#pragma once

#include "fileops/TrashCan.h"

#include <QString>

namespace quarvel {

class CancelFlag;
class EventPump;
class LogSink;
class ProgressSink;

struct UndoOutcome {
    int undone = 0; // actions reversed, or found reversed already
    int notUndone = 0; // each with its log line
    bool refused = false; // the journal could not be read, or was undone before: nothing touched
    bool cancelled = false; // the cancel flag stopped the walk; the journal stays to be undone
};

// Reverses a journal's actions, the last one first: moved and trashed archives go back to where
// they were, never replacing a file there; a copy goes only while its stamp is the one it was
// made with and its original is still there with its size, since it may be the only copy left; a
// permanent deletion cannot be reversed. An action found reversed already counts as undone, so a
// journal whose undo was stopped can be undone again. Logs a start line, "Not undone: " with the
// path and the reason for each action it could not reverse (and each line of the journal it could
// not read), and a summary line. A walk that ends marks the journal undone; one that was already
// is refused with an error line, as is a journal that cannot be read. Progress, pump and cancel
// flag as in the batch operations.
UndoOutcome UndoJournal(const QString& path, CancelFlag& cancel, LogSink& log, ProgressSink& progress, EventPump& pump,
                        const TrashCan& trash = TrashCan());

} // namespace quarvel
