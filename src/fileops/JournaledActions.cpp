/*
 * Runs each deletion, move or copy through FileActions or the trash. Only after a success does it
 * write a journal entry with absolute paths and the stamp found where the archive now is. A stamp
 * taken before acting serves deletions and any target that can't be stamped. Resolved folder paths
 * are cached. A journal that can't be written comes back as a stop line, not an exception.
 */
#include "fileops/JournaledActions.h"

#include "base/QuarvelError.h"
#include "fileops/OperationJournal.h"
#include "files/Paths.h"
#include "text/SizeText.h"
#include "text/TextFunctions.h"

#include <QFileInfo>

namespace quarvel {

QString DeletionNote(Deletion deletion, qint64 bytes)
{
    const QString how = deletion == Deletion::ToTrash ? QStringLiteral("moved to the trash")
                                                      : QStringLiteral("deleted permanently");
    return QStringLiteral("(%1, %2)").arg(how, FormatSize(bytes));
}

JournaledActions::JournaledActions(OperationJournal& journal, Deletion deletion, FileActions actions, TrashCan trash)
    : journal_(journal)
    , deletion_(deletion)
    , actions_(std::move(actions))
    , trash_(std::move(trash))
{
}

ArchiveActionOutcome JournaledActions::Delete(const FolderFile& file)
{
    // Taken before acting, since a deleted or trashed archive can no longer be stamped at its
    // source.
    const std::optional<FileStamp> before = FileStamp::Of(PathOf(file));
    if (deletion_ == Deletion::Permanent) {
        const FileActionOutcome deleted = actions_.Delete(file);
        return deleted.IsDone() ? Record(JournalAction::Delete, file, QString(), before)
                                : ArchiveActionOutcome::Of(deleted);
    }
    const TrashOutcome trashed = trash_.MoveToTrash(file);
    if (!trashed.IsDone()) {
        // A failed trash carries its own reason. A volume-wide failure also sets a stop line,
        // since that trash would refuse the later archives too.
        ArchiveActionOutcome outcome{{trashed.result}, trashed.reason, 0, QString()};
        if (trashed.volumeWide)
            outcome.stopLine = QStringLiteral("Error: %1: %2").arg(LogSafeText(file.folder, WholeText), trashed.reason);
        return outcome;
    }
    // The trashed path becomes the target an undo restores from.
    return Record(JournalAction::Trash, file, trashed.trashedPath, before);
}

ArchiveActionOutcome JournaledActions::Move(const FolderFile& source, const FolderFile& destination)
{
    const std::optional<FileStamp> before = FileStamp::Of(PathOf(source));
    const FileActionOutcome moved = actions_.Move(source, destination);
    return moved.IsDone() ? Record(JournalAction::Move, source, AbsolutePath(destination), before)
                          : ArchiveActionOutcome::Of(moved);
}

ArchiveActionOutcome JournaledActions::Copy(const FolderFile& source, const FolderFile& destination,
                                            ExistingDestination existing)
{
    const std::optional<FileStamp> before = FileStamp::Of(PathOf(source));
    const FileActionOutcome copied = actions_.Copy(source, destination, existing);
    return copied.IsDone() ? Record(JournalAction::Copy, source, AbsolutePath(destination), before)
                           : ArchiveActionOutcome::Of(copied);
}

ArchiveActionOutcome JournaledActions::Record(JournalAction action, const FolderFile& source, const QString& target,
                                              const std::optional<FileStamp>& before)
{
    JournalEntry entry;
    entry.action = action;
    entry.source = AbsolutePath(source);
    entry.target = target;
    // Where the archive is now is what an undo looks for; a deletion leaves only what it was.
    entry.stamp = (target.isEmpty() ? before : FileStamp::Of(target)).value_or(before.value_or(FileStamp()));
    entry.time = JournalLine::Now();
    ArchiveActionOutcome outcome;
    outcome.bytes = entry.stamp.size;
    try {
        journal_.Record(entry);
    } catch (const QuarvelError& error) {
        // The action itself is done, but nothing after it could be recorded, so the operation is
        // told to stop.
        outcome.stopLine = QStringLiteral("Error: ") + error.Message();
    }
    return outcome;
}

QString JournaledActions::AbsolutePath(const FolderFile& file)
{
    // Keyed by the folder text as given, so each folder is resolved once for this object.
    auto resolved = resolvedFolders_.find(file.folder);
    if (resolved == resolvedFolders_.end()) {
        const QString canonical = QFileInfo(file.folder).canonicalFilePath();
        // An empty canonical path means the system could not resolve the folder, so the plain
        // absolute path is used instead.
        resolved = resolvedFolders_.insert(file.folder, canonical.isEmpty() ? QFileInfo(file.folder).absoluteFilePath()
                                                                            : AddSlash(canonical));
    }
    return *resolved + file.name;
}

} // namespace quarvel
