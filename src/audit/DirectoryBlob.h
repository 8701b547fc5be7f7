#pragma once

#include "archives/ArchiveDirectory.h"

#include <QByteArray>
#include <QByteArrayView>

namespace quarvel {

// An archive's listing as the audit cache stores it: compact bytes, read back as untrusted as
// the archive they came from, since any program may have written the file.
class DirectoryBlob {
public:
    static QByteArray Pack(const std::vector<ArchiveEntry>& entries);
    // Throws a QuarvelError when the bytes are not a listing as Pack writes one.
    static std::vector<ArchiveEntry> Unpack(QByteArrayView bytes);
};

} // namespace quarvel
