/*
 * Turns the files section of a 7z header into archive entries. ReadProperties walks the property
 * records up to End, keeping the empty-stream, empty-file and anti bit vectors and the names, and
 * passing over any other property by its stored size. Read then pairs each file not flagged as an
 * empty stream with the next substream in order, and gives each empty-stream file no data, marking
 * it a folder unless its empty-file bit is set. The substreams must be used up exactly, or the
 * header is refused as mismatched.
 */
#include "archives/SevenZipFilesReader.h"

#include "archives/ArchiveLimits.h"
#include "archives/SevenZipCursor.h"
#include "base/QuarvelError.h"

#include <algorithm>

namespace quarvel {

namespace {

// Each name takes at least its two-byte terminator.
constexpr quint64 MinNameBytes = 2;

// A vector stays empty when the header omits its property.
struct FileProperties {
    std::vector<bool> EmptyStream;
    // These two count only the files of empty streams.
    std::vector<bool> EmptyFile;
    std::vector<bool> Anti;
    std::vector<QString> Names;
    // Kept apart from Names because a header of zero files has an empty Names list even when it
    // names them.
    bool Named = false;
};

// A bit past the end reads as clear, so without EmptyStream every file has a stream, and without
// EmptyFile every empty-stream file is a folder.
bool Flag(const std::vector<bool>& flags, quint64 index)
{
    return index < flags.size() && flags[index];
}

quint64 CountSet(const std::vector<bool>& flags)
{
    return quint64(std::count(flags.begin(), flags.end(), true));
}

// The name's UTF-16 units up to its two-byte terminator, counted first so the text is made in one go.
QString ReadName(SevenZipCursor& names)
{
    const QByteArrayView rest = names.Rest();
    const auto* bytes = reinterpret_cast<const uchar*>(rest.data());
    qsizetype units = 0;
    for (;; ++units) {
        // Checks that a unit's second byte exists before reading either: with 5 bytes left, units
        // 0 and 1 use bytes 0 to 3, and unit 2 needs byte 5, so it throws.
        if (2 * units + 1 >= rest.size())
            throw QuarvelError(SevenZipCursor::CutShort());
        if (bytes[2 * units] == 0 && bytes[2 * units + 1] == 0)
            break;
        // Checked after the terminator test, so a name of exactly MaxNameLength units is still
        // accepted.
        if (quint64(units) >= archivelimits::MaxNameLength)
            throw QuarvelError(
                QStringLiteral("an entry's name is longer than %1 characters").arg(archivelimits::MaxNameLength));
    }
    QString name(units, Qt::Uninitialized);
    QChar* out = name.data();
    for (qsizetype i = 0; i < units; ++i)
        out[i] = QChar(char16_t(bytes[2 * i] | bytes[2 * i + 1] << 8));
    // Consumes the units and the terminator, leaving the cursor on the next name.
    names.Skip(quint64(2 * units + 2));
    return name;
}

std::vector<QString> ReadNames(QByteArrayView data, quint64 files)
{
    SevenZipCursor names(data);
    // The first byte is the external flag; only names stored inline, flag 0, are read.
    if (names.Byte() != 0)
        SevenZipCursor::RefuseDataOutside();
    std::vector<QString> read;
    read.reserve(files);
    for (quint64 i = 0; i < files; ++i)
        read.push_back(ReadName(names));
    return read;
}

FileProperties ReadProperties(SevenZipCursor& cursor, quint64 files)
{
    FileProperties properties;
    for (;;) {
        const SevenZipId id = cursor.Id();
        if (id == SevenZipId::End)
            return properties;
        // Each property is taken whole by its size before it is parsed, so an unknown one is
        // skipped and a known one cannot read past its own record.
        const QByteArrayView data = cursor.Bytes(cursor.Number());
        SevenZipCursor property(data);
        // Counted from whatever EmptyStream was read so far: if EmptyFile or Anti come before it,
        // they are sized for zero files.
        const quint64 emptyStreams = CountSet(properties.EmptyStream);
        switch (id) {
        case SevenZipId::EmptyStream:
            properties.EmptyStream = property.Bits(files);
            break;
        case SevenZipId::EmptyFile:
            properties.EmptyFile = property.Bits(emptyStreams);
            break;
        case SevenZipId::Anti:
            properties.Anti = property.Bits(emptyStreams);
            break;
        case SevenZipId::Name:
            // Parsed from data rather than property, since ReadNames makes its own cursor over the
            // record.
            properties.Names = ReadNames(data, files);
            properties.Named = true;
            break;
        default:
            break;
        }
    }
}

[[noreturn]] void RefuseMismatch()
{
    throw QuarvelError(QStringLiteral("the 7z header's files do not match its streams"));
}

ArchiveEntry EntryOf(QString name, const SevenZipSubstream& data)
{
    ArchiveEntry entry;
    entry.name = std::move(name);
    entry.size = data.size;
    entry.crc = data.crc;
    return entry;
}

} // namespace

std::vector<ArchiveEntry> SevenZipFilesReader::Read(SevenZipCursor& cursor, const SevenZipStreams& streams)
{
    const quint64 files = cursor.Count(MinNameBytes);
    if (files > archivelimits::MaxEntries)
        throw QuarvelError(archivelimits::TooManyEntries());
    FileProperties properties = ReadProperties(cursor, files);
    if (!properties.Named)
        throw QuarvelError(QStringLiteral("the 7z header does not name its files"));

    std::vector<ArchiveEntry> entries;
    entries.reserve(files);
    std::size_t substream = 0;
    quint64 emptyStream = 0;
    for (quint64 i = 0; i < files; ++i) {
        if (!Flag(properties.EmptyStream, i)) {
            if (substream >= streams.substreams.size())
                RefuseMismatch();
            entries.push_back(EntryOf(std::move(properties.Names[i]), streams.substreams[substream++]));
            continue;
        }
        // emptyStream indexes EmptyFile and Anti, which count only empty-stream files: with
        // EmptyStream bits 0,1,0,1, files 1 and 3 take indices 0 and 1.
        const bool anti = Flag(properties.Anti, emptyStream);
        const bool folder = !Flag(properties.EmptyFile, emptyStream);
        ++emptyStream;
        // An anti item still advances emptyStream, so later empty files keep their own bits.
        if (anti)
            continue;
        entries.push_back(EntryOf(std::move(properties.Names[i]), {}));
        entries.back().isFolder = folder;
    }
    // Substreams left over are data that no file claims.
    if (substream != streams.substreams.size())
        RefuseMismatch();
    return entries;
}

std::vector<ArchiveEntry> SevenZipFilesReader::WithoutFiles(const SevenZipStreams& streams)
{
    if (!streams.substreams.empty())
        RefuseMismatch();
    return {};
}

} // namespace quarvel
