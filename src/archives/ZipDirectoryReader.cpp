/*
 * Lists a zip archive's entries from its central directory alone. Read loads the archive's tail,
 * finds the end of central directory record in it, follows a zip64 locator to the zip64 end record
 * when one lies just before, checks the directory's place, size and count against limits, then
 * reads the directory and parses one entry header, with its name, extra field and comment, for
 * each counted entry. Ranges that fall inside the tail reuse its bytes instead of reading the
 * source again. An archive spread over several disks is refused.
 */
#include "archives/ZipDirectoryReader.h"

#include "archives/ArchiveLimits.h"
#include "archives/ByteCursor.h"
#include "archives/CodePage437.h"
#include "archives/FileArchiveSource.h"
#include "archives/MemoryArchiveSource.h"
#include "base/QuarvelError.h"

#include <QtEndian>

#include <algorithm>
#include <optional>

namespace quarvel {

namespace {

constexpr quint32 EndRecordSignature = 0x06054B50;
constexpr quint32 Zip64LocatorSignature = 0x07064B50;
constexpr quint32 Zip64EndRecordSignature = 0x06064B50;
constexpr quint32 EntrySignature = 0x02014B50;
constexpr quint64 EndRecordBytes = 22;
constexpr quint64 Zip64LocatorBytes = 20;
constexpr quint64 Zip64EndRecordBytes = 56;
// The fixed part of a central directory entry, before its name, extra field and comment.
constexpr quint64 EntryFixedBytes = 46;
// The end record's comment length is 16 bits, so the record lies within the archive's last 22 +
// 65535 bytes.
constexpr quint64 MaxCommentBytes = 0xFFFF;
constexpr quint16 Zip64ExtraId = 0x0001;
// A field header is a two-byte id and a two-byte data length.
constexpr quint64 ExtraHeaderBytes = 4;
// General purpose flag bit 11.
constexpr quint16 Utf8NameFlag = 1 << 11;
// A 32-bit size of all ones says the real one is in the entry's zip64 extra field.
constexpr quint32 InZip64 = 0xFFFFFFFF;

QString NotZip()
{
    return QStringLiteral("not a zip archive");
}

QString CutShort()
{
    return QStringLiteral("the central directory is cut short");
}

QString Zip64RecordDamaged()
{
    return QStringLiteral("the zip64 end of central directory record is damaged");
}

QString DirectoryPastEnd()
{
    return QStringLiteral("the central directory lies past the end of the archive");
}

// The last bytes of the archive, where the end record must lie, and where they begin in it.
struct Tail {
    QByteArray Bytes;
    // The offset in the archive of the tail's first byte.
    quint64 Start = 0;
};

// Where the central directory is, as the end records give it.
struct DirectoryPlace {
    quint64 Entries = 0;
    quint64 Size = 0;
    quint64 Offset = 0;
    // Where the record after the directory begins: the directory must end before it.
    quint64 Limit = 0;
};

Tail ReadTail(ArchiveSource& source)
{
    // An archive of 100 bytes gives a length of 100 and a start of 0: the whole archive is the
    // tail.
    const quint64 length = std::min(source.Size(), EndRecordBytes + MaxCommentBytes);
    const quint64 start = source.Size() - length;
    return {source.Read(start, length, NotZip()), start};
}

// The bytes from the tail when it holds them, which spares a second read of a small archive.
QByteArray ReadRange(ArchiveSource& source, const Tail& tail, quint64 offset, quint64 length, const QString& outside)
{
    // Guards offset plus length against overflow, with the caller's message.
    const quint64 end = CheckedSum(offset, length, outside);
    // fromRawData points into the tail's bytes without copying, so the result must not outlive
    // tail.
    if (offset >= tail.Start && end <= tail.Start + quint64(tail.Bytes.size()))
        return QByteArray::fromRawData(tail.Bytes.constData() + (offset - tail.Start), qsizetype(length));
    return source.Read(offset, length, outside);
}

// The end record's place in the tail: the last signature whose comment reaches exactly to the end
// of the archive, so that a comment holding the signature is not taken for the record.
std::optional<qsizetype> FindEndRecord(QByteArrayView tail)
{
    if (quint64(tail.size()) < EndRecordBytes)
        return std::nullopt;
    const auto* bytes = reinterpret_cast<const uchar*>(tail.data());
    // Searches back from the last place a whole record fits.
    for (auto at = qsizetype(quint64(tail.size()) - EndRecordBytes); at >= 0; --at) {
        // Testing the first byte spares a four-byte read at most positions.
        if (bytes[at] != 'P' || qFromLittleEndian<quint32>(bytes + at) != EndRecordSignature)
            continue;
        // The comment length is the record's last two bytes.
        const quint64 commentBytes = qFromLittleEndian<quint16>(bytes + at + EndRecordBytes - 2);
        // In a 30-byte tail, a signature at 8 counts only with a comment length of 0, and one at 0
        // only with a length of 8.
        if (quint64(at) + EndRecordBytes + commentBytes == quint64(tail.size()))
            return at;
    }
    return std::nullopt;
}

void RefuseSpanning(bool spans)
{
    if (spans)
        throw QuarvelError(QStringLiteral("the archive spans several disks"));
}

DirectoryPlace ReadEndRecord(QByteArrayView record, quint64 recordOffset)
{
    ByteCursor cursor(record, NotZip());
    cursor.Skip(4);
    const quint16 disk = cursor.U16();
    const quint16 directoryDisk = cursor.U16();
    const quint16 entriesOnDisk = cursor.U16();
    const quint16 entries = cursor.U16();
    const quint32 size = cursor.U32();
    const quint32 offset = cursor.U32();
    // Entries on this disk must equal all entries, or other disks hold some.
    RefuseSpanning(disk != 0 || directoryDisk != 0 || entriesOnDisk != entries);
    // Limit is the end record's offset, so the directory must end before it.
    return {entries, size, offset, recordOffset};
}

bool HasZip64Locator(ArchiveSource& source, const Tail& tail, quint64 endRecordOffset)
{
    // The locator takes the 20 bytes just before the end record.
    if (endRecordOffset < Zip64LocatorBytes)
        return false;
    const QByteArray signature = ReadRange(source, tail, endRecordOffset - Zip64LocatorBytes, 4, NotZip());
    return qFromLittleEndian<quint32>(signature.constData()) == Zip64LocatorSignature;
}

DirectoryPlace ReadZip64Records(ArchiveSource& source, const Tail& tail, quint64 locatorOffset)
{
    ByteCursor locator(ReadRange(source, tail, locatorOffset, Zip64LocatorBytes, NotZip()), NotZip());
    locator.Skip(4);
    const quint32 recordDisk = locator.U32();
    const quint64 recordOffset = locator.U64();
    const quint32 disks = locator.U32();
    RefuseSpanning(recordDisk != 0 || disks > 1);
    // The zip64 record must end by the locator's start; its offset becomes Limit, so the directory
    // must end before it.
    if (CheckedSum(recordOffset, Zip64EndRecordBytes, Zip64RecordDamaged()) > locatorOffset)
        throw QuarvelError(Zip64RecordDamaged());

    const QByteArray bytes = ReadRange(source, tail, recordOffset, Zip64EndRecordBytes, Zip64RecordDamaged());
    ByteCursor record(bytes, Zip64RecordDamaged());
    if (record.U32() != Zip64EndRecordSignature)
        throw QuarvelError(Zip64RecordDamaged());
    record.Skip(8 + 2 + 2); // the record's size, the versions made by and needed
    const quint32 disk = record.U32();
    const quint32 directoryDisk = record.U32();
    const quint64 entriesOnDisk = record.U64();
    const quint64 entries = record.U64();
    const quint64 size = record.U64();
    const quint64 offset = record.U64();
    RefuseSpanning(disk != 0 || directoryDisk != 0 || entriesOnDisk != entries);
    return {entries, size, offset, recordOffset};
}

DirectoryPlace FindDirectory(ArchiveSource& source, const Tail& tail)
{
    const std::optional<qsizetype> found = FindEndRecord(tail.Bytes);
    if (!found)
        throw QuarvelError(NotZip());
    const quint64 endRecordOffset = tail.Start + quint64(*found);
    if (HasZip64Locator(source, tail, endRecordOffset))
        return ReadZip64Records(source, tail, endRecordOffset - Zip64LocatorBytes);
    return ReadEndRecord(QByteArrayView(tail.Bytes).sliced(*found, qsizetype(EndRecordBytes)), endRecordOffset);
}

void CheckPlace(const DirectoryPlace& place)
{
    using namespace archivelimits;
    // Checked first, so the directory read never exceeds MaxDirectoryBytes.
    if (place.Size > MaxDirectoryBytes)
        throw QuarvelError(QStringLiteral("the central directory is larger than %1 MiB").arg(MaxDirectoryMiB));
    if (CheckedSum(place.Offset, place.Size, DirectoryPastEnd()) > place.Limit)
        throw QuarvelError(DirectoryPastEnd());
    if (place.Entries > MaxEntries)
        throw QuarvelError(TooManyEntries());
    // Each entry takes at least 46 bytes, so a 460-byte directory may count at most 10; this also
    // bounds the reserve in Read.
    if (place.Entries > place.Size / EntryFixedBytes)
        throw QuarvelError(QStringLiteral("the central directory counts more entries than it holds"));
}

// The sizes of all ones replaced by those of the zip64 extra field, which holds only those, in
// this order.
void ReadZip64Sizes(QByteArrayView extra, ArchiveEntry& entry)
{
    const bool sizeInZip64 = entry.size == InZip64;
    // packedSize is always set by ReadEntry before this call.
    const bool packedInZip64 = *entry.packedSize == InZip64;
    if (!sizeInZip64 && !packedInZip64)
        return;
    const QString missing = QStringLiteral("the zip64 sizes of an entry are missing");
    ByteCursor fields(extra, QStringLiteral("an entry's extra field is cut short"));
    // Some writers pad the extra field with fewer bytes than a field's header.
    while (fields.Remaining() >= ExtraHeaderBytes) {
        const quint16 id = fields.U16();
        // Takes the field's data by its length; fields other than zip64 are passed over.
        const QByteArrayView data = fields.Bytes(fields.U16());
        if (id != Zip64ExtraId)
            continue;
        // Only the sizes marked all ones are present, the unpacked one first: when only the packed
        // size is marked, it is the first eight bytes.
        ByteCursor sizes(data, missing);
        if (sizeInZip64)
            entry.size = sizes.U64();
        if (packedInZip64)
            entry.packedSize = sizes.U64();
        return;
    }
    // No zip64 field was found for a size that needs one.
    throw QuarvelError(missing);
}

QString DecodeName(QByteArrayView name, quint16 flags)
{
    // Without the UTF-8 flag a name is decoded as code page 437.
    return flags & Utf8NameFlag ? QString::fromUtf8(name) : CodePage437::Decode(name);
}

ArchiveEntry ReadEntry(ByteCursor& cursor)
{
    if (cursor.U32() != EntrySignature)
        throw QuarvelError(QStringLiteral("the central directory is damaged"));
    cursor.Skip(2 + 2); // versions made by and needed
    const quint16 flags = cursor.U16();
    cursor.Skip(2 + 2 + 2); // method, time, date
    ArchiveEntry entry;
    entry.crc = cursor.U32();
    entry.packedSize = cursor.U32();
    entry.size = cursor.U32();
    const quint16 nameLength = cursor.U16();
    const quint16 extraLength = cursor.U16();
    const quint16 commentLength = cursor.U16();
    cursor.Skip(2 + 2 + 4 + 4); // disk, internal and external attributes, local header offset
    const QByteArrayView name = cursor.Bytes(nameLength);
    const QByteArrayView extra = cursor.Bytes(extraLength);
    cursor.Skip(commentLength);
    // Run after the whole entry is consumed, so the cursor already sits on the next entry.
    ReadZip64Sizes(extra, entry);
    entry.name = DecodeName(name, flags);
    // Taken from the raw name bytes.
    entry.isFolder = name.endsWith('/');
    return entry;
}

} // namespace

std::vector<ArchiveEntry> ZipDirectoryReader::Read(ArchiveSource& source)
{
    const Tail tail = ReadTail(source);
    const DirectoryPlace place = FindDirectory(source, tail);
    CheckPlace(place);
    // May point into tail's bytes, which stay alive until Read returns.
    const QByteArray directory = ReadRange(source, tail, place.Offset, place.Size, DirectoryPastEnd());
    ByteCursor cursor(directory, CutShort());
    std::vector<ArchiveEntry> entries;
    entries.reserve(place.Entries);
    for (quint64 i = 0; i < place.Entries; ++i)
        entries.push_back(ReadEntry(cursor));
    return entries;
}

ArchiveDirectory ZipDirectoryReader::ReadFile(const QString& path)
{
    // The source lives only inside the lambda, for the length of the read.
    return ArchiveDirectory::Of([&] {
        FileArchiveSource source(path);
        return Read(source);
    });
}

ArchiveDirectory ZipDirectoryReader::ReadBytes(QByteArrayView archive)
{
    return ArchiveDirectory::Of([&] {
        MemoryArchiveSource source(archive);
        return Read(source);
    });
}

} // namespace quarvel
