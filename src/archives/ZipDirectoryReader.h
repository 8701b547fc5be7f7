#pragma once

#include "archives/ArchiveDirectory.h"

#include <QByteArrayView>
#include <QString>

namespace quarvel {

class ArchiveSource;

// Lists a zip archive from its end of central directory record, the zip64 locator and record
// when there are some, and the central directory: the archive's tail and its directory are all
// it reads, never a local header or any data. The end record is looked for over the last
// 64 KiB + 22 bytes only, as its comment can be no longer.
class ZipDirectoryReader {
public:
    static ArchiveDirectory ReadFile(const QString& path);
    // The bytes of a whole archive.
    static ArchiveDirectory ReadBytes(QByteArrayView archive);
    // Throws the refusal as a QuarvelError.
    static std::vector<ArchiveEntry> Read(ArchiveSource& source);
};

} // namespace quarvel
