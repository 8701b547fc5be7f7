#pragma once

#include "archives/ArchiveDirectory.h"
#include "audit/AuditStatus.h"
#include "romfolder/SourceType.h"

#include <QString>

#include <functional>

namespace quarvel {

// Reads one archive's directory from its path; called from several threads at once.
using ArchiveReader = std::function<ArchiveDirectory(const QString& path)>;

// The reader of each archive type at each level: the full one gives every file's CRC-32 and SHA-1
// as its data has them.
ArchiveReader ReaderOf(SourceType type, AuditLevel level = AuditLevel::Quick);

} // namespace quarvel
