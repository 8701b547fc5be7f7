#pragma once

#include "romfolder/FolderFiles.h"

#include <QString>

#include <optional>

namespace quarvel {

class EventPump;

// The archives "*." + extension of the source folder (not of its subfolders), listed when first
// asked for and then kept: the scan and the match that follows it read one listing, since
// listing a large folder is most of what either costs.
class SourceArchives {
public:
    SourceArchives(QString folder, QString extension);
    SourceArchives(const SourceArchives&) = delete;
    SourceArchives& operator=(const SourceArchives&) = delete;

    // The folder as the settings hold it; an empty one lists the root.
    const QString& Folder() const { return folder_; }
    // Of the source type, without its dot.
    const QString& Extension() const { return extension_; }
    // Lists the folder on the first call, and runs pump then, once.
    FolderFiles& Files(EventPump& pump);

private:
    QString folder_;
    QString extension_;
    std::optional<FolderFiles> files_;
};

} // namespace quarvel
