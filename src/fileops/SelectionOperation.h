#pragma once

#include "catalogue/RomTable.h"
#include "fileops/ArchiveItem.h"
#include "fileops/FileActions.h"
#include "fileops/JournaledActions.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quarvel {

class CancelFlag;
class EventPump;
class LogSink;
class ProgressSink;
struct ArchiveLocations;

// The file actions of the Roms List's context menu.
enum class SelectionAction { Copy, Move, Delete };

// The action as the menu offers it: "Copy Selection to (files)", ...
QString SelectionActionTitle(SelectionAction action);

// Copies, moves or deletes every archive through the journaled actions, in the order given, and returns
// how many it processed. An archive that fails logs "Failed: ", its file name and the reason; when the
// reason lies with a folder (gone, read-only, closed to this user) or with the volume (no trash there),
// or the journal cannot be written, one more line says so and the walk stops there. A deletion's final
// line also says whether the archives went to the trash, and their size. The progress runs from 0 to the
// number of archives, moving to the count reached and pumping once per 100 archives. Copies and moves
// never replace a file in the destination folder; when that folder is not set or does not exist, one
// error line is logged and nothing is touched; otherwise the temporary copies killed runs left in the
// folders the action uses go first. Deletions never read the destination folder. onResult hears of every
// archive acted on. The cancel flag, cleared on entry, is read before every archive; when it
// stops the walk, "Operation cancelled." comes before the final line and the progress ends where it got to.
int RunSelectionOperation(SelectionAction action, const ArchiveItems& archives, const ArchiveLocations& locations,
                          CancelFlag& cancel, LogSink& log, ProgressSink& progress, EventPump& pump,
                          JournaledActions& actions, const ArchiveResultSink& onResult = {});

struct SelectionSize {
    std::int64_t totalBytes = 0; // the sum of the selected machines' Size, where their archive is present
    std::size_t rows = 0; // the selected machines that count
};

// Each selected machine of RomList counts once, and only while its archive is present.
SelectionSize CountSelectionSize(const RomTable& RomList, const RowIndexes& selectedRows);

// The selected machines of RomList once each, in RomList's order, without those past its end.
RowIndexes SelectedMachines(const RomTable& RomList, RowIndexes selectedRows);

} // namespace quarvel
