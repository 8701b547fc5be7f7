/*
 * Parses a streams section of a 7z header into a SevenZipStreams: the pack info gives where the
 * packed streams lie and their sizes, the unpack info gives the folders of coders with their bonds
 * and unpacked sizes, and the substreams info splits each folder's output into files with their
 * CRCs. Read takes the three subsections, each optional, in that fixed order, each closed by its
 * own End, then requires a final End. Without a substreams section each folder becomes one file.
 * Last, the packed streams that the folders take must match the count of pack sizes.
 */
#include "archives/SevenZipStreamsReader.h"

#include "archives/ArchiveLimits.h"
#include "archives/SevenZipCursor.h"
#include "base/QuarvelError.h"

namespace quarvel {

namespace {

// As 7-Zip allows: no real folder comes near.
constexpr quint64 MaxCoders = 64;
// Bounds both a coder's stream counts and a folder's totals, which keeps the bond bit vectors
// small.
constexpr quint64 MaxFolderStreams = 64;

// The coder's flags byte: its low four bits are the length of the method id, then the complex and
// properties bits.
constexpr quint8 CoderIdSizeMask = 0x0F;
constexpr quint8 ComplexCoderFlag = 0x10;
constexpr quint8 PropertiesFlag = 0x20;
// Alternative methods were given up long ago, and the bit below theirs is reserved.
constexpr quint8 RetiredCoderFlags = 0xC0;

void ReadPackInfo(SevenZipCursor& cursor, SevenZipStreams& streams)
{
    streams.packPosition = cursor.Number();
    const quint64 count = cursor.Count(1);
    cursor.Expect(SevenZipId::Size);
    streams.packSizes.reserve(count);
    for (quint64 i = 0; i < count; ++i)
        streams.packSizes.push_back(cursor.Number());
    SevenZipId id = cursor.Id();
    if (id == SevenZipId::Crc) {
        // The pack streams' digests are read only to move past them.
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
    coder.methodId = cursor.Bytes(flags & CoderIdSizeMask);
    // A simple coder keeps the default of one in stream and one out stream.
    if (flags & ComplexCoderFlag) {
        coder.inStreams = cursor.Number();
        coder.outStreams = cursor.Number();
        if (coder.inStreams > MaxFolderStreams || coder.outStreams > MaxFolderStreams)
            SevenZipCursor::Damaged();
    }
    if (flags & PropertiesFlag)
        coder.properties = cursor.Bytes(cursor.Number());
    return coder;
}

// Every out stream but the folder's last feeds one in stream through a bond; the in streams
// left over take packed streams.
void ReadBonds(SevenZipCursor& cursor, SevenZipFolder& folder, quint64 inStreams, quint64 outStreams)
{
    // outStreams is at least 1, as ReadFolder refuses zero. Two simple coders give 1 bond and 2 in
    // streams, so one packed stream; bonds >= inStreams would leave no in stream for packed data.
    const quint64 bonds = outStreams - 1;
    if (bonds >= inStreams)
        SevenZipCursor::Damaged();
    std::vector<bool> inBound(inStreams);
    std::vector<bool> outBound(outStreams);
    for (quint64 i = 0; i < bonds; ++i) {
        const quint64 in = cursor.Number();
        const quint64 out = cursor.Number();
        // Each in and out stream may be bound at most once.
        if (in >= inStreams || out >= outStreams || inBound[in] || outBound[out])
            SevenZipCursor::Damaged();
        inBound[in] = true;
        outBound[out] = true;
    }
    folder.packedStreams = inStreams - bonds;
    // A single packed stream's index is implied and not stored; with more, each stored index must
    // name an unbound in stream, and the indices are not kept.
    if (folder.packedStreams > 1)
        for (quint64 i = 0; i < folder.packedStreams; ++i) {
            const quint64 in = cursor.Number();
            if (in >= inStreams || inBound[in])
                SevenZipCursor::Damaged();
        }
    // With one bond fewer than out streams, each on a distinct out stream, exactly one out stream
    // stays unbound, so this loop stops inside the vector.
    while (outBound[folder.mainOutStream])
        ++folder.mainOutStream;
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
        folder.coders.push_back(ReadCoder(cursor));
        inStreams += folder.coders.back().inStreams;
        outStreams += folder.coders.back().outStreams;
    }
    // Checked before ReadBonds, whose bond count outStreams - 1 would otherwise wrap when a
    // complex coder declares no out streams.
    if (outStreams == 0 || inStreams > MaxFolderStreams || outStreams > MaxFolderStreams)
        SevenZipCursor::Damaged();
    // Sized here and filled after all folders are read, in ReadUnpackInfo.
    folder.unpackSizes.resize(outStreams);
    ReadBonds(cursor, folder, inStreams, outStreams);
    return folder;
}

void ReadUnpackInfo(SevenZipCursor& cursor, SevenZipStreams& streams)
{
    cursor.Expect(SevenZipId::Folder);
    // A folder takes at least its count of coders and one coder's flags.
    const quint64 count = cursor.Count(2);
    // The external flag: only folders stored inline, flag 0, are read.
    if (cursor.Byte() != 0)
        SevenZipCursor::RefuseDataOutside();
    streams.folders.reserve(count);
    for (quint64 i = 0; i < count; ++i)
        streams.folders.push_back(ReadFolder(cursor));
    cursor.Expect(SevenZipId::CodersUnpackSize);
    // The sizes follow all the folders, folder by folder in out-stream order.
    for (SevenZipFolder& folder : streams.folders)
        for (quint64& size : folder.unpackSizes)
            size = cursor.Number();
    SevenZipId id = cursor.Id();
    if (id == SevenZipId::Crc) {
        const std::vector<std::optional<quint32>> digests = cursor.Digests(count);
        for (quint64 i = 0; i < count; ++i)
            streams.folders[i].crc = digests[i];
        id = cursor.Id();
    }
    if (id != SevenZipId::End)
        SevenZipCursor::Damaged();
}

void AddSubstream(SevenZipStreams& streams, quint64 size)
{
    // Caps files across all folders, since a stored count could otherwise add files without bound.
    if (streams.substreams.size() >= archivelimits::MaxEntries)
        throw QuarvelError(archivelimits::TooManyEntries());
    streams.substreams.push_back({size, std::nullopt});
}

// The sizes of all but a folder's last file are stored; the last one has the rest of the folder.
void ReadSubstreamSizes(SevenZipCursor& cursor, SevenZipStreams& streams, const std::vector<quint64>& counts,
                        bool sized)
{
    for (std::size_t i = 0; i < counts.size(); ++i) {
        if (counts[i] == 0)
            continue;
        // Several files in a folder need stored sizes; without a Size record only a folder of one
        // file can be split.
        if (counts[i] > 1 && !sized)
            SevenZipCursor::Damaged();
        quint64 sum = 0;
        // A folder of 100 bytes with 3 files stores 30 and 50: sum is 80 and the last file gets
        // 20.
        for (quint64 j = 1; j < counts[i]; ++j) {
            const quint64 size = cursor.Number();
            sum = CheckedSum(sum, size, SevenZipCursor::DamagedReason());
            AddSubstream(streams, size);
        }
        const quint64 folderSize = streams.folders[i].UnpackSize();
        // Equal is allowed and leaves a last file of zero bytes.
        if (sum > folderSize)
            SevenZipCursor::Damaged();
        AddSubstream(streams, folderSize - sum);
    }
}

// A folder of one file that has its CRC gives it to that file; the digests stored are those of
// every other file, in order.
bool TakesFolderCrc(const SevenZipFolder& folder, quint64 count)
{
    // Such a folder's digest is not stored again among the files' digests.
    return count == 1 && folder.crc;
}

void AssignSubstreamCrcs(SevenZipStreams& streams, const std::vector<quint64>& counts,
                         const std::vector<std::optional<quint32>>& digests)
{
    std::size_t substream = 0;
    std::size_t digest = 0;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        if (TakesFolderCrc(streams.folders[i], counts[i])) {
            streams.substreams[substream++].crc = streams.folders[i].crc;
            continue;
        }
        for (quint64 j = 0; j < counts[i]; ++j)
            streams.substreams[substream++].crc = digest < digests.size() ? digests[digest++] : std::nullopt;
    }
}

void ReadSubStreamsInfo(SevenZipCursor& cursor, SevenZipStreams& streams)
{
    // Without a NumUnpackStream record each folder holds one file.
    std::vector<quint64> counts(streams.folders.size(), 1);
    SevenZipId id = cursor.Id();
    if (id == SevenZipId::NumUnpackStream) {
        for (quint64& count : counts)
            count = cursor.Number();
        id = cursor.Id();
    }
    const bool sized = id == SevenZipId::Size;
    // Called even without a Size record, to add the files of one-file folders sized to the whole
    // folder.
    ReadSubstreamSizes(cursor, streams, counts, sized);
    if (sized)
        id = cursor.Id();

    std::vector<std::optional<quint32>> digests;
    if (id == SevenZipId::Crc) {
        quint64 withoutCrc = 0;
        // Folders counting 1 with a CRC, 3, and 1 without a CRC need 0 + 3 + 1 = 4 stored digests.
        for (std::size_t i = 0; i < counts.size(); ++i)
            withoutCrc += TakesFolderCrc(streams.folders[i], counts[i]) ? 0 : counts[i];
        digests = cursor.Digests(withoutCrc);
        id = cursor.Id();
    }
    if (id != SevenZipId::End)
        SevenZipCursor::Damaged();
    // Run only after End, once the digests and counts are both known.
    AssignSubstreamCrcs(streams, counts, digests);
}

// Without a substreams section each folder holds one file.
void OneSubstreamPerFolder(SevenZipStreams& streams)
{
    // With no unpack info read, there are no folders and so no substreams.
    for (const SevenZipFolder& folder : streams.folders)
        streams.substreams.push_back({folder.UnpackSize(), folder.crc});
}

void CheckPackedStreams(const SevenZipStreams& streams)
{
    quint64 packed = 0;
    for (const SevenZipFolder& folder : streams.folders)
        packed += folder.packedStreams;
    // Each folder of one simple coder takes one packed stream.
    if (packed != streams.packSizes.size())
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
