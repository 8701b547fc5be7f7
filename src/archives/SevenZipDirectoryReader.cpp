/*
 * Reads a 7z archive's directory without touching file data. The signature header at the start
 * gives the offset, size and CRC of the next header; that header is read and checked, and an
 * encoded one describes a single folder whose packed bytes are LZMA- or LZMA2-decoded into the
 * real header. The header is then walked in order: archive properties skipped, main streams read,
 * files turned into entries, End required. Sizes are bounded by the archive limits and reads by
 * the source, so any failure throws a QuarvelError that ReadFile and ReadBytes turn into a
 * refusal.
 */
#include "archives/SevenZipDirectoryReader.h"

#include "archives/ArchiveLimits.h"
#include "archives/ByteCursor.h"
#include "archives/Crc32.h"
#include "archives/FileArchiveSource.h"
#include "archives/LzmaDecoder.h"
#include "archives/MemoryArchiveSource.h"
#include "archives/SevenZipCursor.h"
#include "archives/SevenZipFilesReader.h"
#include "archives/SevenZipStreamsReader.h"
#include "base/QuarvelError.h"

#include <algorithm>
#include <optional>

namespace quarvel {

namespace {

constexpr QByteArrayView Signature("7z\xBC\xAF\x27\x1C");
// Offsets in the next header count from the end of this block, which is why the reads below add
// it.
constexpr quint64 SignatureHeaderBytes = 32;
// The start header, which the start header's CRC covers, follows the signature, the version and that CRC.
constexpr qsizetype StartHeaderOffset = 12;

struct HeaderCoder {
    QByteArrayView MethodId;
    LzmaDecoder::Method Method;
};

// The method ids accepted for a packed header, each with its decoder; any other id is refused and
// named in hex.
constexpr HeaderCoder HeaderCoders[] = {
    {QByteArrayView("\x03\x01\x01"), LzmaDecoder::Method::Lzma},
    {QByteArrayView("\x21"), LzmaDecoder::Method::Lzma2},
};

struct NextHeader {
    quint64 Offset = 0;
    quint64 Size = 0;
    quint32 Crc = 0;
};

QString NotSevenZip()
{
    return QStringLiteral("not a 7z archive");
}

[[noreturn]] void RefuseTooLarge(const QString& what)
{
    throw QuarvelError(QStringLiteral("the %1 is larger than %2 MiB").arg(what).arg(archivelimits::MaxDirectoryMiB));
}

void RefuseCrc(bool matches, const QString& what)
{
    if (!matches)
        throw QuarvelError(QStringLiteral("the %1's CRC does not match").arg(what));
}

NextHeader ReadSignatureHeader(ArchiveSource& source)
{
    // A file shorter than the block is read whole: without the signature it is not a 7z, and with
    // it the missing fields run out and throw the cut-short reason.
    const QByteArray bytes = source.Read(0, std::min(source.Size(), SignatureHeaderBytes), NotSevenZip());
    if (!bytes.startsWith(Signature))
        throw QuarvelError(NotSevenZip());
    ByteCursor cursor(bytes, QStringLiteral("the 7z start header is cut short"));
    cursor.Skip(quint64(Signature.size()));
    const quint8 major = cursor.U8();
    const quint8 minor = cursor.U8();
    // Only major version 0 is read; the minor is only reported.
    if (major != 0)
        throw QuarvelError(QStringLiteral("unsupported 7z version %1.%2").arg(major).arg(minor));
    const quint32 startHeaderCrc = cursor.U32();
    NextHeader next;
    next.Offset = cursor.U64();
    next.Size = cursor.U64();
    next.Crc = cursor.U32();
    // The CRC covers the next header's offset, size and CRC, the 20 bytes that follow the stored
    // CRC.
    RefuseCrc(Crc32(QByteArrayView(bytes).sliced(StartHeaderOffset)) == startHeaderCrc,
              QStringLiteral("7z start header"));
    return next;
}

QByteArray ReadNextHeader(ArchiveSource& source, const NextHeader& next)
{
    // The size is checked before the read, so a claimed huge header allocates nothing.
    if (next.Size > archivelimits::MaxDirectoryBytes)
        RefuseTooLarge(QStringLiteral("7z header"));
    const QString pastEnd = QStringLiteral("the 7z header lies past the end of the archive");
    // An offset that overflows, or a range past the end, is refused with the same reason.
    const QByteArray header = source.Read(CheckedSum(SignatureHeaderBytes, next.Offset, pastEnd), next.Size, pastEnd);
    RefuseCrc(Crc32(header) == next.Crc, QStringLiteral("7z header"));
    return header;
}

QString HexId(QByteArrayView methodId)
{
    return QString::fromLatin1(methodId.toByteArray().toHex().toUpper());
}

const HeaderCoder* FindHeaderCoder(QByteArrayView methodId)
{
    const auto found = std::find_if(std::begin(HeaderCoders), std::end(HeaderCoders),
                                    [&](const HeaderCoder& known) { return known.MethodId == methodId; });
    return found == std::end(HeaderCoders) ? nullptr : found;
}

// A filter or encryption in the chain is named before a chain of known coders is refused.
LzmaDecoder::Method HeaderMethod(const SevenZipFolder& folder)
{
    for (const SevenZipCoder& coder : folder.coders)
        if (!FindHeaderCoder(coder.methodId))
            throw QuarvelError(QStringLiteral("unsupported header coder ") + HexId(coder.methodId));
    // Known coders are checked first, so an unknown one is named even in a chain of several.
    if (folder.coders.size() != 1)
        throw QuarvelError(QStringLiteral("the 7z header is packed by more than one coder"));
    const SevenZipCoder& coder = folder.coders.front();
    // The single coder must take one stream in and give one out; anything else is damage.
    if (coder.inStreams != 1 || coder.outStreams != 1)
        SevenZipCursor::Damaged();
    return FindHeaderCoder(coder.methodId)->Method;
}

// The header packed in the one folder the encoded header describes, decoded and checked.
QByteArray DecodeHeader(SevenZipCursor& cursor, ArchiveSource& source)
{
    const SevenZipStreams streams = SevenZipStreamsReader::Read(cursor);
    // An encoded header must describe exactly one folder.
    if (streams.folders.size() != 1)
        SevenZipCursor::Damaged();
    const SevenZipFolder& folder = streams.folders.front();
    const LzmaDecoder::Method method = HeaderMethod(folder);
    // Both sizes are bounded before anything is read or decoded, so hostile numbers cannot make
    // the reader allocate without bound.
    if (folder.UnpackSize() > archivelimits::MaxDirectoryBytes)
        RefuseTooLarge(QStringLiteral("decoded 7z header"));
    const quint64 packedSize = streams.packSizes.front();
    if (packedSize > archivelimits::MaxDirectoryBytes)
        RefuseTooLarge(QStringLiteral("packed 7z header"));
    const QString pastEnd = QStringLiteral("the packed 7z header lies past the end of the archive");
    const QByteArray packed = source.Read(CheckedSum(SignatureHeaderBytes, streams.packPosition, pastEnd), packedSize,
                                          pastEnd);
    QByteArray header = LzmaDecoder::Decode(method, folder.coders.front().properties, packed, folder.UnpackSize());
    // The folder's CRC is optional; without one, the decoded header is not checked.
    if (folder.crc)
        RefuseCrc(Crc32(header) == *folder.crc, QStringLiteral("decoded 7z header"));
    return header;
}

void SkipArchiveProperties(SevenZipCursor& cursor)
{
    // Each property is a nonzero type byte, then its length as a number, then that many bytes,
    // skipped; a zero byte ends them. Example: 05 02 aa bb 00 skips two bytes and stops.
    while (cursor.Byte() != 0)
        cursor.Skip(cursor.Number());
}

// The header after its id.
std::vector<ArchiveEntry> ReadHeader(SevenZipCursor& cursor)
{
    SevenZipId id = cursor.Id();
    if (id == SevenZipId::ArchiveProperties) {
        SkipArchiveProperties(cursor);
        id = cursor.Id();
    }
    // Streams kept outside the header are refused before anything else is read.
    if (id == SevenZipId::AdditionalStreamsInfo)
        SevenZipCursor::RefuseDataOutside();
    SevenZipStreams streams;
    if (id == SevenZipId::MainStreamsInfo) {
        streams = SevenZipStreamsReader::Read(cursor);
        id = cursor.Id();
    }
    std::vector<ArchiveEntry> entries;
    if (id == SevenZipId::FilesInfo) {
        entries = SevenZipFilesReader::Read(cursor, streams);
        id = cursor.Id();
    } else {
        // Without files info, the entries come from the streams alone.
        entries = SevenZipFilesReader::WithoutFiles(streams);
    }
    // Anything but End after the last part read means the header is damaged.
    if (id != SevenZipId::End)
        SevenZipCursor::Damaged();
    return entries;
}

} // namespace

std::vector<ArchiveEntry> SevenZipDirectoryReader::Read(ArchiveSource& source)
{
    const NextHeader next = ReadSignatureHeader(source);
    // 7-Zip writes an archive of nothing as a signature header alone.
    if (next.Size == 0 && next.Offset == 0)
        return {};
    const QByteArray header = ReadNextHeader(source, next);
    SevenZipCursor cursor(header);
    // A plain header is read directly; an encoded one is decoded, and the result must itself start
    // with the Header id.
    const SevenZipId id = cursor.Id();
    if (id == SevenZipId::Header)
        return ReadHeader(cursor);
    if (id != SevenZipId::EncodedHeader)
        SevenZipCursor::Damaged();
    const QByteArray decoded = DecodeHeader(cursor, source);
    SevenZipCursor decodedCursor(decoded);
    decodedCursor.Expect(SevenZipId::Header);
    return ReadHeader(decodedCursor);
}

ArchiveDirectory SevenZipDirectoryReader::ReadFile(const QString& path)
{
    return ArchiveDirectory::Of([&] {
        // The source is made inside the lambda, so a failure to open becomes a refusal too, and
        // the file is closed as soon as the read ends.
        FileArchiveSource source(path);
        return Read(source);
    });
}

ArchiveDirectory SevenZipDirectoryReader::ReadBytes(QByteArrayView archive)
{
    return ArchiveDirectory::Of([&] {
        // The same read over bytes the caller holds; they must stay valid while it runs.
        MemoryArchiveSource source(archive);
        return Read(source);
    });
}

} // namespace quarvel
