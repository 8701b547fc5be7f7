#pragma once

#include "archives/ArchiveDirectory.h"

#include <QString>

namespace quarvel {

// Decompresses every entry of an archive whose directory was read, and gives that directory with
// the CRC-32 and SHA-1 each entry's data has. The data streams through a small buffer, one entry at
// a time, and an entry is never taken further than the size its directory declares: memory stays
// bounded whatever the archive claims. Only this class sees libarchive.
class ArchiveDataCheck {
public:
    // The directory with every file's Crc and Sha1 taken from its data, or a refusal: the directory's
    // own, or why the data cannot be decompressed ("<entry>: <reason>").
    static ArchiveDirectory Check(const QString& path, const ArchiveDirectory& directory);
};

} // namespace quarvel
