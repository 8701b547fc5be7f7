#pragma once

#include "archives/ArchiveDirectory.h"
#include "romfolder/SourceType.h"

#include <QString>

#include <functional>

namespace quarvel {

// Reads one archive's directory from its path; called from several threads at once.
using ArchiveReader = std::function<ArchiveDirectory(const QString& path)>;

// The directory reader of each archive type.
ArchiveReader ReaderOf(SourceType type);

} // namespace quarvel
