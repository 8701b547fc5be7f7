/*
 * Holds the folder and extension, and lists the "*." + extension archives only on the first Files
 * call, returning that same listing afterwards.
 */
#include "romfolder/SourceArchives.h"

#include <utility>

namespace quarvel {

SourceArchives::SourceArchives(QString folder, QString extension)
    : folder_(std::move(folder))
    , extension_(std::move(extension))
{
}

FolderFiles& SourceArchives::Files(EventPump& pump)
{
    if (!files_)
        files_.emplace(folder_, QStringLiteral("*.") + extension_, pump);
    return *files_;
}

} // namespace quarvel
