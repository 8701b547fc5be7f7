#pragma once

#include <QString>
#include <QtGlobal>

namespace quarvel::archivelimits {

// Far above any ROM archive, and low enough that no count or size in hostile bytes can make a
// reader allocate without bound.

// Entries of one archive.
inline constexpr quint64 MaxEntries = 1'000'000;

inline QString TooManyEntries()
{
    return QStringLiteral("the archive lists more than %1 entries").arg(MaxEntries);
}
// A zip central directory, a 7z header as stored (packed or not) and a 7z header once decoded.
inline constexpr quint64 MaxDirectoryBytes = quint64(64) << 20;
inline constexpr int MaxDirectoryMiB = int(MaxDirectoryBytes >> 20);
// An entry's name, in UTF-16 units; a zip name's length field cannot exceed it.
inline constexpr quint64 MaxNameLength = 0xFFFF;

} // namespace quarvel::archivelimits
