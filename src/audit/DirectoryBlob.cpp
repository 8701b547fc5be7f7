/*
 * Turns an archive's entry list into compact bytes for the audit cache and back. Pack writes a
 * 32-bit entry count, then, for each entry, its UTF-8 name length and name, its size, a flags
 * byte, and only the optional fields the flags announce, with every number little-endian. Unpack
 * walks the same layout through a ByteCursor. It refuses a count the remaining bytes cannot hold,
 * flags outside the four known bits, and any bytes left after the last entry.
 */
#include "audit/DirectoryBlob.h"

#include "archives/ArchiveLimits.h"
#include "archives/ByteCursor.h"
#include "base/QuarvelError.h"

#include <QtEndian>

namespace quarvel {

namespace {

// Bits of an entry's flags byte; each of the first three announces one optional field, and the
// fields follow in this order.
enum EntryFlag : quint8 { HasPacked = 1, HasCrc = 2, HasSha1 = 4, IsFolder = 8 };
// The bytes of an entry with an empty name and no optional field: its name length, size and flags.
constexpr quint64 LeastEntryBytes = 4 + 8 + 1;

template <typename Number>
void Append(QByteArray& bytes, Number value)
{
    const Number little = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char*>(&little), sizeof little);
}

quint8 FlagsOf(const ArchiveEntry& entry)
{
    return quint8((entry.packedSize ? HasPacked : 0) | (entry.crc ? HasCrc : 0) | (entry.sha1 ? HasSha1 : 0)
                  | (entry.isFolder ? IsFolder : 0));
}

ArchiveEntry ReadEntry(ByteCursor& cursor)
{
    ArchiveEntry entry;
    const quint32 nameBytes = cursor.U32();
    entry.name = QString::fromUtf8(cursor.Bytes(nameBytes));
    entry.size = cursor.U64();
    const quint8 flags = cursor.U8();
    // A set bit outside the four known ones means Pack did not write these bytes.
    if (flags & ~quint8(HasPacked | HasCrc | HasSha1 | IsFolder))
        throw QuarvelError(QStringLiteral("unknown entry flags"));
    if (flags & HasPacked)
        entry.packedSize = cursor.U64();
    if (flags & HasCrc)
        entry.crc = cursor.U32();
    if (flags & HasSha1) {
        const QByteArrayView digest = cursor.Bytes(20);
        entry.sha1.emplace();
        std::copy(digest.begin(), digest.end(), entry.sha1->begin());
    }
    entry.isFolder = (flags & IsFolder) != 0;
    return entry;
}

} // namespace

QByteArray DirectoryBlob::Pack(const std::vector<ArchiveEntry>& entries)
{
    QByteArray bytes;
    // Example: one entry "a.bin" of 16 bytes with only a CRC packs to 4 + (4 + 5 + 8 + 1 + 4) = 26
    // bytes, and its flags byte is HasCrc, 2.
    Append(bytes, quint32(entries.size()));
    for (const ArchiveEntry& entry : entries) {
        const QByteArray name = entry.name.toUtf8();
        Append(bytes, quint32(name.size()));
        bytes.append(name);
        Append(bytes, quint64(entry.size));
        Append(bytes, FlagsOf(entry));
        if (entry.packedSize)
            Append(bytes, quint64(*entry.packedSize));
        if (entry.crc)
            Append(bytes, quint32(*entry.crc));
        if (entry.sha1)
            bytes.append(reinterpret_cast<const char*>(entry.sha1->data()), qsizetype(entry.sha1->size()));
    }
    return bytes;
}

std::vector<ArchiveEntry> DirectoryBlob::Unpack(QByteArrayView bytes)
{
    ByteCursor cursor(bytes, QStringLiteral("a cached listing is cut short"));
    const quint32 count = cursor.U32();
    // Every entry takes at least LeastEntryBytes, so 130 remaining bytes allow at most 10 entries.
    // Checking this before reserve keeps a false count from allocating far more than the blob
    // could describe.
    if (count > archivelimits::MaxEntries || count > cursor.Remaining() / LeastEntryBytes)
        throw QuarvelError(QStringLiteral("a cached listing counts more entries than it holds"));
    std::vector<ArchiveEntry> entries;
    entries.reserve(count);
    for (quint32 i = 0; i < count; ++i)
        entries.push_back(ReadEntry(cursor));
    if (cursor.Remaining() != 0)
        throw QuarvelError(QStringLiteral("a cached listing has bytes after its entries"));
    return entries;
}

} // namespace quarvel
