#include "archives/SevenZipStreamsReader.h"

#include "archives/ArchiveLimits.h"
#include "archives/SevenZipCursor.h"
#include "base/QuarvelError.h"

namespace quarvel {

namespace {

// As 7-Zip allows: no real folder comes near.
constexpr quint64 MaxCoders = 64;
constexpr quint64 MaxFolderStreams = 64;

constexpr quint8 CoderIdSizeMask = 0x0F;
constexpr quint8 ComplexCoderFlag = 0x10;
constexpr quint8 PropertiesFlag = 0x20;
// Alternative methods were given up long ago, and the bit below theirs is reserved.
constexpr quint8 RetiredCoderFlags = 0xC0;

void ReadPackInfo(SevenZipCursor& cursor, SevenZipStreams& streams)
{
    streams.PackPosition = cursor.Number();
    const quint64 count = cursor.Count(1);
    cursor.Expect(SevenZipId::Size);
    streams.PackSizes.reserve(count);
    for (quint64 i = 0; i < count; ++i)
        streams.PackSizes.push_back(cursor.Number());
    SevenZipId id = cursor.Id();
    if (id == SevenZipId::Crc) {
        cursor.Digests(count);
        id = cursor.Id();
    }
    if (id != SevenZipId::End)
        SevenZipCursor::Damaged();
}

SevenZipCoder ReadCoder(SevenZipCursor& cursor)
{
    const quint8 flags = cursor.Byte();
    if (flags & RetiredCoderFlags)
        SevenZipCursor::Damaged();
    SevenZipCoder coder;
    coder.MethodId = cursor.Bytes(flags & CoderIdSizeMask);
    if (flags & ComplexCoderFlag) {
        coder.InStreams = cursor.Number();
        coder.OutStreams = cursor.Number();
        if (coder.InStreams > MaxFolderStreams || coder.OutStreams > MaxFolderStreams)
            SevenZipCursor::Damaged();
    }
    if (flags & PropertiesFlag)
        coder.Properties = cursor.Bytes(cursor.Number());
    return coder;
}

// Every out stream but the folder's last feeds one in stream through a bond; the in streams
// left over take packed streams.
void ReadBonds(SevenZipCursor& cursor, SevenZipFolder& folder, quint64 inStreams, quint64 outStreams)
{
    const quint64 bonds = outStreams - 1;
    if (bonds >= inStreams)
        SevenZipCursor::Damaged();
    std::vector<bool> inBound(inStreams);
    std::vector<bool> outBound(outStreams);
    for (quint64 i = 0; i < bonds; ++i) {
        const quint64 in = cursor.Number();
        const quint64 out = cursor.Number();
        if (in >= inStreams || out >= outStreams || inBound[in] || outBound[out])
            SevenZipCursor::Damaged();
        inBound[in] = true;
        outBound[out] = true;
    }
    folder.PackedStreams = inStreams - bonds;
    if (folder.PackedStreams > 1)
        for (quint64 i = 0; i < folder.PackedStreams; ++i) {
            const quint64 in = cursor.Number();
            if (in >= inStreams || inBound[in])
                SevenZipCursor::Damaged();
        }
    while (outBound[folder.MainOutStream])
        ++folder.MainOutStream;
}

SevenZipFolder ReadFolder(SevenZipCursor& cursor)
{
    SevenZipFolder folder;
    const quint64 coders = cursor.Count(1);
    if (coders == 0 || coders > MaxCoders)
        SevenZipCursor::Damaged();
    quint64 inStreams = 0;
    quint64 outStreams = 0;
    for (quint64 i = 0; i < coders; ++i) {
        folder.Coders.push_back(ReadCoder(cursor));
        inStreams += folder.Coders.back().InStreams;
        outStreams += folder.Coders.back().OutStreams;
    }
    if (outStreams == 0 || inStreams > MaxFolderStreams || outStreams > MaxFolderStreams)
        SevenZipCursor::Damaged();
    folder.UnpackSizes.resize(outStreams);
    ReadBonds(cursor, folder, inStreams, outStreams);
    return folder;
}

void ReadUnpackInfo(SevenZipCursor& cursor, SevenZipStreams& streams)
{
    cursor.Expect(SevenZipId::Folder);
    // A folder takes at least its count of coders and one coder's flags.
    const quint64 count = cursor.Count(2);
    if (cursor.Byte() != 0)
        SevenZipCursor::RefuseDataOutside();
    streams.Folders.reserve(count);
    for (quint64 i = 0; i < count; ++i)
        streams.Folders.push_back(ReadFolder(cursor));
    cursor.Expect(SevenZipId::CodersUnpackSize);
    for (SevenZipFolder& folder : streams.Folders)
        for (quint64& size : folder.UnpackSizes)
            size = cursor.Number();
    SevenZipId id = cursor.Id();
    if (id == SevenZipId::Crc) {
        const std::vector<std::optional<quint32>> digests = cursor.Digests(count);
        for (quint64 i = 0; i < count; ++i)
            streams.Folders[i].Crc = digests[i];
        id = cursor.Id();
    }
    if (id != SevenZipId::End)
        SevenZipCursor::Damaged();
}

void AddSubstream(SevenZipStreams& streams, quint64 size)
{
    if (streams.Substreams.size() >= archivelimits::MaxEntries)
        throw QuarvelError(archivelimits::TooManyEntries());
    streams.Substreams.push_back({size, std::nullopt});
}

// The sizes of all but a folder's last file are stored; the last one has the rest of the folder.
void ReadSubstreamSizes(SevenZipCursor& cursor, SevenZipStreams& streams, const std::vector<quint64>& counts,
                        bool sized)
{
    for (std::size_t i = 0; i < counts.size(); ++i) {
        if (counts[i] == 0)
            continue;
        if (counts[i] > 1 && !sized)
            SevenZipCursor::Damaged();
        quint64 sum = 0;
        for (quint64 j = 1; j < counts[i]; ++j) {
            const quint64 size = cursor.Number();
            sum = CheckedSum(sum, size, SevenZipCursor::DamagedReason());
            AddSubstream(streams, size);
        }
        const quint64 folderSize = streams.Folders[i].UnpackSize();
        if (sum > folderSize)
            SevenZipCursor::Damaged();
        AddSubstream(streams, folderSize - sum);
    }
}

// A folder of one file that has its CRC gives it to that file; the digests stored are those of
// every other file, in order.
bool TakesFolderCrc(const SevenZipFolder& folder, quint64 count)
{
    return count == 1 && folder.Crc;
}

void AssignSubstreamCrcs(SevenZipStreams& streams, const std::vector<quint64>& counts,
                         const std::vector<std::optional<quint32>>& digests)
{
    std::size_t substream = 0;
    std::size_t digest = 0;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        if (TakesFolderCrc(streams.Folders[i], counts[i])) {
            streams.Substreams[substream++].Crc = streams.Folders[i].Crc;
            continue;
        }
        for (quint64 j = 0; j < counts[i]; ++j)
            streams.Substreams[substream++].Crc = digest < digests.size() ? digests[digest++] : std::nullopt;
    }
}

void ReadSubStreamsInfo(SevenZipCursor& cursor, SevenZipStreams& streams)
{
    std::vector<quint64> counts(streams.Folders.size(), 1);
    SevenZipId id = cursor.Id();
    if (id == SevenZipId::NumUnpackStream) {
        for (quint64& count : counts)
            count = cursor.Number();
        id = cursor.Id();
    }
    const bool sized = id == SevenZipId::Size;
    ReadSubstreamSizes(cursor, streams, counts, sized);
    if (sized)
        id = cursor.Id();

    std::vector<std::optional<quint32>> digests;
    if (id == SevenZipId::Crc) {
        quint64 withoutCrc = 0;
        for (std::size_t i = 0; i < counts.size(); ++i)
            withoutCrc += TakesFolderCrc(streams.Folders[i], counts[i]) ? 0 : counts[i];
        digests = cursor.Digests(withoutCrc);
        id = cursor.Id();
    }
    if (id != SevenZipId::End)
        SevenZipCursor::Damaged();
    AssignSubstreamCrcs(streams, counts, digests);
}

// Without a substreams section each folder holds one file.
void OneSubstreamPerFolder(SevenZipStreams& streams)
{
    for (const SevenZipFolder& folder : streams.Folders)
        streams.Substreams.push_back({folder.UnpackSize(), folder.Crc});
}

void CheckPackedStreams(const SevenZipStreams& streams)
{
    quint64 packed = 0;
    for (const SevenZipFolder& folder : streams.Folders)
        packed += folder.PackedStreams;
    if (packed != streams.PackSizes.size())
        SevenZipCursor::Damaged();
}

} // namespace

SevenZipStreams SevenZipStreamsReader::Read(SevenZipCursor& cursor)
{
    SevenZipStreams streams;
    SevenZipId id = cursor.Id();
    if (id == SevenZipId::PackInfo) {
        ReadPackInfo(cursor, streams);
        id = cursor.Id();
    }
    if (id == SevenZipId::UnpackInfo) {
        ReadUnpackInfo(cursor, streams);
        id = cursor.Id();
    }
    if (id == SevenZipId::SubStreamsInfo) {
        ReadSubStreamsInfo(cursor, streams);
        id = cursor.Id();
    } else {
        OneSubstreamPerFolder(streams);
    }
    if (id != SevenZipId::End)
        SevenZipCursor::Damaged();
    CheckPackedStreams(streams);
    return streams;
}

} // namespace quarvel
