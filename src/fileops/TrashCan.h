#pragma once

#include "fileops/FileActions.h"

#include <QString>

namespace quarvel {

// What became of a file sent to the trash.
struct TrashOutcome {
    FileActionResult result = FileActionResult::Done;
    QString trashedPath; // the file inside the trash's files folder, once Done
    // Why it is still where it was, for a log line; empty where the result says it all.
    QString reason;
    // The volume has no trash this user may use: every file of it would fail alike.
    bool volumeWide = false;

    bool IsDone() const { return result == FileActionResult::Done; }
};

// The user's trash laid out as freedesktop.org has every desktop lay it out, so that the desktop's
// trash lists what went there and can put it back. A file on the volume of the home trash
// ($XDG_DATA_HOME/Trash) goes there; a file on another volume goes to that volume's own trash
// ($topdir/.Trash/$uid where an administrator made $topdir/.Trash, else $topdir/.Trash-$uid), and
// never into a trash on another volume, which would copy it. A volume without a usable trash
// keeps its files.
class TrashCan {
public:
    // $XDG_DATA_HOME/Trash, or ~/.local/share/Trash where that variable is not set.
    static QString HomeTrashFolder();

    explicit TrashCan(QString homeTrash = HomeTrashFolder());

    // Moves a regular file (a link as itself) into its volume's trash under a name no other
    // trashed file has, its information file written and flushed before the file moves.
    TrashOutcome MoveToTrash(const FolderFile& file) const;

    // Puts a trashed file back at original, never replacing a file there, and removes its
    // information file.
    FileActionOutcome Restore(const QString& trashedPath, const QString& original) const;

    // The information file of a file in a trash's files folder.
    static QString InfoPathOf(const QString& trashedPath);

private:
    QString homeTrash_;
};

} // namespace quarvel
