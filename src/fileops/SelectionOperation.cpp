/*
 * Runs one copy, move or delete over a list of archives, and sizes a Roms List selection.
 * RunSelectionOperation checks the destination when the action has one, clears stale temporary
 * copies, then walks a copy of the list, sending each archive through ActOnArchive to the
 * journaled actions while logging, reporting progress and pumping events. A cancel, an action's
 * own stop line, or unusable folders after a failure end the walk. CountSelectionSize sums over
 * the rows SelectedMachines leaves.
 */
#include "fileops/SelectionOperation.h"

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

// In the order of SelectionAction.
constexpr std::array<FolderUses, 3> FoldersUsed{{
    {FolderUse::Read, FolderUse::Change},
    {FolderUse::Change, FolderUse::Change},
    {FolderUse::Change, FolderUse::None},
}};

// In the order of SelectionAction, as the Roms List's menu offers them.
constexpr std::array<const char*, 3> Titles{"Copy Selection to (files)", "Move Selection to (files)",
                                            "Delete Selection (files)"};

const FolderUses& FoldersOf(SelectionAction action)
{
    // The enum's order, Copy, Move, Delete, is the index into FoldersUsed, so Move reads the
    // second entry.
    return FoldersUsed[static_cast<std::size_t>(action)];
}

ArchiveActionOutcome Act(SelectionAction action, JournaledActions& actions, const ArchiveLocations& locations,
                         const QString& fileName)
{
    const FolderFile source = locations.Source(fileName);
    switch (action) {
    case SelectionAction::Copy:
        return actions.Copy(source, locations.Destination(fileName), ExistingDestination::Keep);
    case SelectionAction::Move:
        return actions.Move(source, locations.Destination(fileName));
    case SelectionAction::Delete:
        return actions.Delete(source);
    }
    // Reached only for a value outside the three actions; it fails the archive rather than leaving
    // the function without a result.
    return ArchiveActionOutcome::Of({FileActionResult::Failed});
}

// Anything that goes wrong on the way, running out of memory included, fails that archive alone.
ArchiveActionOutcome ActOnArchive(SelectionAction action, JournaledActions& actions, const ArchiveLocations& locations,
                                  const QString& fileName)
{
    try {
        return Act(action, actions, locations, fileName);
    } catch (const std::exception&) {
        return ArchiveActionOutcome::Of({FileActionResult::Failed});
    }
}

} // namespace

QString SelectionActionTitle(SelectionAction action)
{
    return QString::fromLatin1(Titles[static_cast<std::size_t>(action)]);
}

int RunSelectionOperation(SelectionAction action, const ArchiveItems& archives, const ArchiveLocations& locations,
                          CancelFlag& cancel, LogSink& log, ProgressSink& progress, EventPump& pump,
                          JournaledActions& actions, const ArchiveResultSink& onResult)
{
    cancel.Clear();
    const FolderUses& folders = FoldersOf(action);
    // Only an action that uses a destination checks it; a failed check returns 0 before any folder
    // is touched.
    if (folders.destination != FolderUse::None && !locations.CheckDestinationFolder(log))
        return 0;
    locations.RemoveStaleTemporaryCopies(folders);
    // Taken before the first pump: events handled there may change what the caller holds.
    const ArchiveItems walked = archives;
    const int count = ProgressValue(walked.size());
    progress.SetMaximum(count);
    progress.SetPosition(0);

    int processed = 0;
    qint64 bytes = 0;
    int reached = 0;
    for (const ArchiveItem& archive : walked) {
        if (cancel.IsRequested()) {
            log.AppendLine(QStringLiteral("Operation cancelled."));
            break;
        }
        const ArchiveActionOutcome result = ActOnArchive(action, actions, locations, archive.fileName);
        // Stays true on success; a failure without a stop line sets it from CheckFolderAccess,
        // which decides whether the walk goes on.
        bool foldersUsable = true;
        if (result.IsDone()) {
            ++processed;
            bytes += result.bytes;
        } else {
            log.AppendLine(QStringLiteral("Failed: ") + LogSafeText(archive.fileName, WholeText) + QStringLiteral(": ")
                           + result.Reason());
            // A stop of the action's own says why below; otherwise the folders may say it.
            if (result.stopLine.isEmpty())
                foldersUsable = locations.CheckFolderAccess(folders, log);
        }
        if (onResult)
            onResult(archive, result.Result());
        // Counts every archive acted on, failed ones included, so progress and the pump follow
        // archives reached rather than archives processed.
        ++reached;
        if (!result.stopLine.isEmpty()) {
            log.AppendLine(result.stopLine);
            break;
        }
        if (!foldersUsable)
            break;
        // Progress moves and events run only on each PumpEveryItems-th archive reached, so the set
        // after the loop is what brings the bar to the final count.
        if (reached % PumpEveryItems == 0) {
            progress.SetPosition(reached);
            pump.ProcessEvents();
        }
    }
    progress.SetPosition(reached);
    QString finalLine = QStringLiteral("Finished, files processed: ") + QString::number(processed);
    // Only deletions add the note, built from the deletion mode and the bytes summed from
    // successful archives.
    if (action == SelectionAction::Delete)
        finalLine += u' ' + DeletionNote(actions.DeletionMode(), bytes);
    log.AppendLine(finalLine);
    return processed;
}

RowIndexes SelectedMachines(const RomTable& RomList, RowIndexes selectedRows)
{
    std::sort(selectedRows.begin(), selectedRows.end());
    // std::unique removes only adjacent repeats, which is why the sort comes first.
    selectedRows.erase(std::unique(selectedRows.begin(), selectedRows.end()), selectedRows.end());
    // Example: rows {5, 2, 2, 9} on a table of 6 become {2, 2, 5, 9}, then {2, 5, 9}; lower_bound
    // finds 9, the first row not below 6, and the erase leaves {2, 5}.
    const auto pastEnd = std::lower_bound(selectedRows.begin(), selectedRows.end(), RomList.size());
    selectedRows.erase(pastEnd, selectedRows.end());
    return selectedRows;
}

SelectionSize CountSelectionSize(const RomTable& RomList, const RowIndexes& selectedRows)
{
    SelectionSize size;
    for (const std::size_t row : SelectedMachines(RomList, selectedRows)) {
        // Machines whose archive is not on disk add neither rows nor bytes.
        if (!RomList[row].InDisk())
            continue;
        size.totalBytes += RomList[row].Size();
        ++size.rows;
    }
    return size;
}

} // namespace quarvel
