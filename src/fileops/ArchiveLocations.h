#pragma once

#include "fileops/FileActions.h"
#include "files/Paths.h"

#include <QString>

namespace quarvel {

class LogSink;

// What an operation does in each of its two folders.
struct FolderUses {
    FolderUse source = FolderUse::None;
    FolderUse destination = FolderUse::None;
};

// Where the archives of a file operation come from and go to.
struct ArchiveLocations {
    QString sourceFolder; // as the user set it; an archive in it adds no delimiter to it
    QString extension; // of the source type, without its dot
    QString destinationFolder; // unused by deletions

    // RomFile + "." + extension: the archive's name where no archive of the machine was found.
    QString ArchiveName(const QString& romFile) const;
    // The archive's file name in the source folder text.
    FolderFile Source(const QString& fileName) const;
    // The archive's file name inside the destination folder, whether or not its text ends with a delimiter.
    FolderFile Destination(const QString& fileName) const;

    // Logs one error line and returns false when the destination folder is not set or does not exist:
    // the operation must then touch nothing, rather than write beside the folder or into the current one.
    bool CheckDestinationFolder(LogSink& log) const;
    // Logs "Error: <folder>: <the system's reason>" and returns false when a folder cannot be used as the
    // operation uses it: once an archive failed for a reason of its folder's, every archive after it would.
    bool CheckFolderAccess(const FolderUses& uses, LogSink& log) const;
    // Clears the folders the operation uses of the temporary copies runs that were killed left behind.
    void RemoveStaleTemporaryCopies(const FolderUses& uses) const;
};

} // namespace quarvel
