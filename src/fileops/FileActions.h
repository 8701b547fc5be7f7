#pragma once

#include "fileops/FileActionOutcome.h"
#include "files/Paths.h"

#include <QString>
#include <QtGlobal>

#include <functional>

namespace quarvel {

// Whether a copy may replace a file already at its destination.
enum class ExistingDestination { Keep, Replace };

// What an operation does in a folder: nothing, take archives from it, or add and remove its entries.
enum class FolderUse { None, Read, Change };

// A copy in progress is named "." + final name + "." + 8 hex digits + this suffix: hidden, and never
// ending in an archive extension, so a source scan passes over one that a crash left behind. A final name
// too long for that to fit the file-name limit gives only its first bytes, up to a character's start.
inline constexpr char TemporaryCopySuffix[] = ".quarvel-tmp";

// The file primitives behind the delete, move and copy operations. Whatever fails, every archive stays
// whole under its own name: a move never replaces an existing file, a copy is written under a temporary
// name in the destination folder and named only once complete, and a move to another file system removes
// its source only after the copy has reached the disk under its final name. A copy stays in the folder it
// began in: renamed or replaced meanwhile, that folder still gets the copy or loses its temporary name.
class FileActions {
public:
    // Runs after each block a copy writes, with the bytes written so far; false fails the copy as a failed
    // write would. Lets tests fail a copy halfway, or change the destination folder while it runs.
    using BlockCheck = std::function<bool(qint64 written)>;

    FileActions() = default;
    explicit FileActions(BlockCheck afterBlock);

    // Removes a regular file (a link to one removes the link).
    FileActionOutcome Delete(const FolderFile& file) const;
    // Gives a regular file its new name, on another file system too, without ever replacing a file. A link
    // to one is not renamed: its target's bytes arrive as a regular file, and the link goes.
    FileActionOutcome Move(const FolderFile& source, const FolderFile& destination) const;
    // Copies a regular file with its permissions and modification time; a link to one, its target.
    FileActionOutcome Copy(const FolderFile& source, const FolderFile& destination, ExistingDestination existing) const;

    // Removes the temporary copies in the folder that no live copy holds: what runs that were killed in
    // the middle of a copy left behind. Regular files named as copies are written and nothing else go; one
    // that cannot be removed stays, and is no reason to stop a run.
    static void RemoveStaleTemporaryCopies(const QString& folder);
    // The errno that keeps every action from using the folder so (a folder gone, on a read-only file
    // system, or closed to this user), or 0. Asked once an action failed: a reason that lies with the
    // folder holds for every archive after it.
    static int FolderAccessError(const QString& folder, FolderUse use);

private:
    BlockCheck afterBlock_;
};

} // namespace quarvel
