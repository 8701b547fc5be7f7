#pragma once

#include <QString>

#include <array>
#include <optional>

namespace quarvel {

// One entry of an archive's directory as the archive describes it; none of its data was read.
struct ArchiveEntry {
    // The path inside the archive as stored, decoded to text: a zip name from UTF-8 when its entry
    // says so (a byte sequence that is not UTF-8 reads as U+FFFD), else from code page 437; a 7z
    // name from its UTF-16. A zip folder keeps the "/" that ends its name.
    QString name;
    quint64 size = 0;
    // Only a zip entry has packed bytes of its own: 7z files share their folder's packed stream.
    std::optional<quint64> packedSize;
    // The CRC-32 of the data where the archive stores one: a 7z keeps none for an empty file or a folder.
    // Once the data was decompressed, the CRC-32 the data has, whatever the archive stores.
    std::optional<quint32> crc;
    bool isFolder = false;
    // The SHA-1 of the data, known only once the data was decompressed.
    std::optional<std::array<quint8, 20>> sha1;

    bool operator==(const ArchiveEntry&) const = default;
};

} // namespace quarvel
