#include "fileops/ArchiveLocations.h"

#include "reporting/LogSink.h"
#include "util/Paths.h"
#include "util/TextFunctions.h"

#include <utility>

namespace quarvel {

QString ArchiveLocations::ArchiveName(const QString& romFile) const
{
    return romFile + u'.' + extension;
}

QString ArchiveLocations::SourcePath(const QString& fileName) const
{
    return sourceFolder + fileName;
}

QString ArchiveLocations::DestinationPath(const QString& fileName) const
{
    return AddSlash(destinationFolder) + fileName;
}

bool ArchiveLocations::CheckDestinationFolder(LogSink& log) const
{
    if (destinationFolder.isEmpty()) {
        log.AppendLine(QStringLiteral("Error: no output folder chosen."));
        return false;
    }
    if (!FolderExists(destinationFolder)) {
        log.AppendLine(QStringLiteral("Error: can't find output folder ") + destinationFolder);
        return false;
    }
    return true;
}

bool ArchiveLocations::CheckFolderAccess(const FolderUses& uses, LogSink& log) const
{
    const std::pair<const QString*, FolderUse> folders[] = {{&sourceFolder, uses.source},
                                                            {&destinationFolder, uses.destination}};
    for (const auto& [folder, use] : folders) {
        if (const int error = FileActions::FolderAccessError(*folder, use); error != 0) {
            log.AppendLine(FolderErrorLine(*folder, error));
            return false;
        }
    }
    return true;
}

} // namespace quarvel
