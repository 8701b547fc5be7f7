#pragma once

#include "fileops/FileActions.h"
#include "fileops/JournalLine.h"
#include "fileops/TrashCan.h"

#include <QHash>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace quarvel {

class OperationJournal;

// Whether a deletion sends the archive to the trash, where the desktop can restore it, or
// removes it for good.
enum class Deletion { ToTrash, Permanent };

// What the final line of a deletion says of it: "(moved to the trash, 1.21 GB)".
QString DeletionNote(Deletion deletion, qint64 bytes);

// What became of one archive an operation acted on.
struct ArchiveActionOutcome {
    FileActionOutcome action;
    QString trashReason; // why the trash took nothing, where no errno alone says it
    qint64 bytes = 0; // of the archive acted on, once done
    // Set when no archive after this one can be acted on or recorded alike: the line that says why.
    QString stopLine;

    bool IsDone() const { return action.IsDone(); }
    FileActionResult Result() const { return action.result; }
    // For the archive's error line.
    QString Reason() const { return trashReason.isEmpty() ? action.Reason() : trashReason; }
    static ArchiveActionOutcome Of(const FileActionOutcome& action) { return {action, QString(), 0, QString()}; }
};

// The file actions of one operation, each written to the operation's journal as soon as it is
// done and never before, with the absolute paths and the stamp an undo needs to find the archive
// again where the action left it.
class JournaledActions {
public:
    JournaledActions(OperationJournal& journal, Deletion deletion, FileActions actions = FileActions(),
                     TrashCan trash = TrashCan());

    ArchiveActionOutcome Delete(const FolderFile& file);
    ArchiveActionOutcome Move(const FolderFile& source, const FolderFile& destination);
    ArchiveActionOutcome Copy(const FolderFile& source, const FolderFile& destination, ExistingDestination existing);

    Deletion DeletionMode() const { return deletion_; }

private:
    // target is where the archive is now as the journal names it; empty for a deletion.
    ArchiveActionOutcome Record(JournalAction action, const FolderFile& source, const QString& target,
                                const std::optional<FileStamp>& before);
    // The path as it reaches the file from anywhere: its folder resolved by the system, since the
    // folder text may be relative, pass through links or name an open folder under /proc.
    QString AbsolutePath(const FolderFile& file);

    OperationJournal& journal_;
    Deletion deletion_;
    FileActions actions_;
    TrashCan trash_;
    QHash<QString, QString> resolvedFolders_;
};

} // namespace quarvel
