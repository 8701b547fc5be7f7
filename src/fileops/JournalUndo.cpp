/*
 * Undoes a journal: reads it, refuses it when unreadable or already undone, then walks its entries
 * from last to first and reverses each by its action. Each reversal yields nothing, meaning
 * undone, or a path and reason that the walk logs and counts. Exceptions are caught per entry so
 * one failure never ends the walk. Only a walk that was not cancelled appends the undone mark.
 */
#include "fileops/JournalUndo.h"

#include "base/QuarvelError.h"
#include "fileops/CancelFlag.h"
#include "fileops/FileActions.h"
#include "fileops/JournalFile.h"
#include "fileops/OperationJournal.h"
#include "reporting/EventPump.h"
#include "reporting/LogSink.h"
#include "reporting/ProgressSink.h"
#include "text/TextFunctions.h"

#include <optional>

namespace quarvel {

namespace {

// Why one action was not reversed, and the file the reason is about.
struct NotUndone {
    QString path;
    QString reason;
};

using UndoResult = std::optional<NotUndone>;

// A taken place means another file now stands at the original path; a missing source or folder
// means the archive left where the journal put it. Only Failed keeps the system's own reason.
UndoResult ReasonOfMove(const JournalEntry& entry, const FileActionOutcome& moved)
{
    switch (moved.result) {
    case FileActionResult::Done:
        return std::nullopt;
    case FileActionResult::DestinationExists:
    case FileActionResult::SameFile:
        return NotUndone{entry.source, QStringLiteral("another file is there now")};
    case FileActionResult::NoFolder:
    case FileActionResult::SourceMissing:
    case FileActionResult::SourceIsFolder:
    case FileActionResult::NotARegularFile:
        return NotUndone{entry.target, QStringLiteral("no longer there")};
    case FileActionResult::Failed:
        break;
    }
    return NotUndone{entry.source, moved.Reason()};
}

UndoResult PutBack(const JournalEntry& entry, const TrashCan& trash)
{
    const std::optional<FileStamp> there = FileStamp::Of(entry.target);
    if (!there) {
        // Nothing at the target, yet the source bears the recorded stamp: the archive is back
        // already, which counts as undone and lets a stopped undo run again.
        if (FileStamp::Of(entry.source) == entry.stamp)
            return std::nullopt;
        return NotUndone{entry.target, entry.action == JournalAction::Trash ? QStringLiteral("no longer in the trash")
                                                                            : QStringLiteral("no longer there")};
    }
    // A different size or time means something else was written there since, so it stays.
    if (*there != entry.stamp)
        return NotUndone{entry.target, QStringLiteral("changed since the operation")};
    const FileActionOutcome moved = entry.action == JournalAction::Trash
                                        ? trash.Restore(entry.target, entry.source)
                                        : FileActions().Move(SplitPath(entry.target), SplitPath(entry.source));
    return ReasonOfMove(entry, moved);
}

UndoResult RemoveCopy(const JournalEntry& entry)
{
    const std::optional<FileStamp> copy = FileStamp::Of(entry.target);
    // A copy no longer there counts as undone, so an undo stopped after removing it can run again.
    if (!copy)
        return std::nullopt;
    if (*copy != entry.stamp)
        return NotUndone{entry.target, QStringLiteral("kept, it changed since the copy")};
    const std::optional<FileStamp> original = FileStamp::Of(entry.source);
    // Only the original's size is compared. A copy whose original is gone or resized is kept,
    // since it may be the only one left.
    if (!original || original->size != entry.stamp.size)
        return NotUndone{
            entry.target,
            QStringLiteral("kept, its original %1 is gone or changed").arg(LogSafeText(entry.source, WholeText))};
    if (const FileActionOutcome removed = FileActions().Delete(SplitPath(entry.target)); !removed.IsDone())
        return NotUndone{entry.target, removed.Reason()};
    return std::nullopt;
}

UndoResult Undo(const JournalEntry& entry, const TrashCan& trash)
{
    switch (entry.action) {
    case JournalAction::Trash:
    case JournalAction::Move:
        return PutBack(entry, trash);
    case JournalAction::Copy:
        return RemoveCopy(entry);
    case JournalAction::Delete:
        break;
    }
    // A permanent deletion always counts as not undone, named by its source.
    return NotUndone{entry.source, QStringLiteral("deleted permanently")};
}

// Anything that goes wrong on the way, running out of memory included, leaves that action alone.
UndoResult UndoGuarded(const JournalEntry& entry, const TrashCan& trash)
{
    try {
        return Undo(entry, trash);
    } catch (const std::exception&) {
        return NotUndone{entry.target, QStringLiteral("the undo failed")};
    }
}

void LogNotUndone(LogSink& log, const NotUndone& reason)
{
    log.AppendLine(QStringLiteral("Not undone: %1: %2").arg(LogSafeText(reason.path, WholeText), reason.reason));
}

// A read error and an earlier undone mark both end with an error line and nothing returned, which
// the caller turns into a refusal.
std::optional<JournalFile> ReadToUndo(const QString& path, LogSink& log)
{
    try {
        JournalFile journal = JournalFile::Read(path);
        if (!journal.IsUndone())
            return journal;
        log.AppendLine(QStringLiteral("Error: %1 was undone already, on %2")
                           .arg(LogSafeText(path, WholeText), LogSafeText(journal.undoneTime)));
    } catch (const QuarvelError& error) {
        log.AppendLine(QStringLiteral("Error: ") + error.Message());
    }
    return std::nullopt;
}

} // namespace

UndoOutcome UndoJournal(const QString& path, CancelFlag& cancel, LogSink& log, ProgressSink& progress, EventPump& pump,
                        const TrashCan& trash)
{
    // Cleared first, so a cancel left from an earlier operation cannot stop this walk at once.
    cancel.Clear();
    UndoOutcome outcome;
    const std::optional<JournalFile> journal = ReadToUndo(path, log);
    if (!journal) {
        outcome.refused = true;
        return outcome;
    }
    log.AppendLine(QStringLiteral("Undoing \"%1\" of %2..")
                       .arg(LogSafeText(journal->header.operation), LogSafeText(journal->header.time)));
    for (const int line : journal->unreadableLines) {
        LogNotUndone(log, {path, QStringLiteral("line %1 can't be read").arg(line)});
        ++outcome.notUndone;
    }
    const std::vector<JournalEntry>& entries = journal->entries;
    progress.SetMaximum(ProgressValue(entries.size()));
    int reached = 0;
    // Newest first, so an archive moved A to B, then B to C, goes back C to B, then B to A.
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        if (cancel.IsRequested()) {
            log.AppendLine(QStringLiteral("Operation cancelled."));
            outcome.cancelled = true;
            break;
        }
        if (const UndoResult failed = UndoGuarded(*entry, trash)) {
            LogNotUndone(log, *failed);
            ++outcome.notUndone;
        } else {
            ++outcome.undone;
        }
        if (++reached % PumpEveryItems == 0) {
            progress.SetPosition(reached);
            pump.ProcessEvents();
        }
    }
    progress.SetPosition(reached);
    // A cancelled walk leaves the journal open to another undo. A failure to mark it only logs,
    // since the actions are reversed already.
    if (!outcome.cancelled) {
        try {
            OperationJournal::MarkUndone(path, JournalLine::Now());
        } catch (const QuarvelError& error) {
            log.AppendLine(QStringLiteral("Error: ") + error.Message());
        }
    }
    // Unreadable lines count as actions: with 10 entries, 1 bad line and 9 undone, the log reads 9
    // of 11.
    const int total = int(entries.size() + journal->unreadableLines.size());
    log.AppendLine(QStringLiteral("Undo done, %1 of %2 actions undone.").arg(outcome.undone).arg(total));
    return outcome;
}

} // namespace quarvel
