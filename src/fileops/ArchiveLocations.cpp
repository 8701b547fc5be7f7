#include "fileops/ArchiveLocations.h"

#include "reporting/LogSink.h"
#include "files/Paths.h"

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

} // namespace quarvel
