/*
 * Holds the folders and extension of one operation and derives archive paths from them. The check
 * methods log a single line and return false, so the caller can stop before or during the batch.
 * FoldersInUse pairs each folder with how the operation uses it, so the access check and the
 * cleanup walk both folders in the same way.
 */
#include "fileops/ArchiveLocations.h"

#include "files/Paths.h"
#include "reporting/LogSink.h"
#include "text/TextFunctions.h"

#include <array>
#include <utility>

namespace quarvel {

QString ArchiveLocations::ArchiveName(const QString& romFile) const
{
    // "pacman" with extension "7z" gives "pacman.7z".
    return romFile + u'.' + extension;
}

FolderFile ArchiveLocations::Source(const QString& fileName) const
{
    return InFolderText(sourceFolder, fileName);
}

FolderFile ArchiveLocations::Destination(const QString& fileName) const
{
    return InFolder(destinationFolder, fileName);
}

bool ArchiveLocations::CheckDestinationFolder(LogSink& log) const
{
    // Emptiness is tested first, so an unset folder gets its own message instead of a failed
    // existence check.
    if (destinationFolder.isEmpty()) {
        log.AppendLine(QStringLiteral("Error: no output folder chosen."));
        return false;
    }
    if (!FolderExists(destinationFolder)) {
        log.AppendLine(QStringLiteral("Error: can't find output folder ") + LogSafeText(destinationFolder, WholeText));
        return false;
    }
    return true;
}

namespace {

using FolderInUse = std::pair<const QString*, FolderUse>;

std::array<FolderInUse, 2> FoldersInUse(const ArchiveLocations& locations, const FolderUses& uses)
{
    // The source comes first, so a source problem is logged and the destination is never looked
    // at.
    return {{{&locations.sourceFolder, uses.source}, {&locations.destinationFolder, uses.destination}}};
}

} // namespace

bool ArchiveLocations::CheckFolderAccess(const FolderUses& uses, LogSink& log) const
{
    for (const auto& [folder, use] : FoldersInUse(*this, uses)) {
        // The first folder that fails logs its line and ends the check; only that one reason is
        // given.
        if (const int error = FileActions::FolderAccessError(*folder, use); error != 0) {
            log.AppendLine(FolderErrorLine(*folder, error));
            return false;
        }
    }
    return true;
}

void ArchiveLocations::RemoveStaleTemporaryCopies(const FolderUses& uses) const
{
    for (const auto& [folder, use] : FoldersInUse(*this, uses)) {
        // Folders the operation does not use, or that are unset, are left alone, such as the
        // destination of a deletion.
        if (use != FolderUse::None && !folder->isEmpty())
            FileActions::RemoveStaleTemporaryCopies(*folder);
    }
}

} // namespace quarvel
