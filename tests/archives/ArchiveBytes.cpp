/*
 * Builds and reads 7z archive bytes by hand for tests, using little-endian field helpers, zlib's
 * CRC-32 and liblzma's raw LZMA2 encoder. SevenZipArchive lays out a 32-byte signature header,
 * then the packed streams, then the header, and fills in the start-header fields and both CRCs.
 * SevenZipHeaderOf and SevenZipPackedStreamsOf read those fields back to split an archive, and
 * WithSevenZipHeader joins the two to swap in another header. SevenZipNumber writes the
 * variable-length numbers that SevenZipEncodedHeader uses to describe its single coder.
 */
#include "ArchiveBytes.h"

#include <gtest/gtest.h>
#include <lzma.h>
#include <zlib.h>

namespace quarvel::test {

namespace {

// 8 signature bytes, the 4-byte start-header CRC, then 20 start-header bytes: the header's offset
// past byte 32, its size and its CRC.
constexpr qsizetype SignatureHeaderBytes = 32;
constexpr qsizetype StartHeaderOffset = 12;

} // namespace

void AppendLittleEndian(QByteArray& bytes, quint64 value, int byteCount)
{
    for (int i = 0; i < byteCount; ++i)
        bytes.append(char(value >> (8 * i)));
}

void SetLittleEndian(QByteArray& bytes, qsizetype offset, quint64 value, int byteCount)
{
    for (int i = 0; i < byteCount; ++i)
        bytes[offset + i] = char(value >> (8 * i));
}

quint64 LittleEndianAt(const QByteArray& bytes, qsizetype offset, int byteCount)
{
    quint64 value = 0;
    // Reads from the last byte down, so the highest byte is shifted furthest; for example, bytes
    // 34 12 read as 0x1234.
    for (int i = byteCount - 1; i >= 0; --i)
        value = value << 8 | quint8(bytes[offset + i]);
    return value;
}

quint32 CrcOf(QByteArrayView bytes)
{
    return quint32(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), uInt(bytes.size())));
}

QByteArray SevenZipNumber(quint64 value)
{
    // extra is the number of bytes after the first: the smallest n with value below 2^(7(n+1)),
    // capped at 8.
    int extra = 0;
    while (extra < 8 && value >= quint64(1) << (7 * (extra + 1)))
        ++extra;
    QByteArray bytes;
    if (extra == 8) {
        bytes.append(char(0xFF));
        AppendLittleEndian(bytes, value, 8);
        return bytes;
    }
    // The top extra bits of the first byte are set, and its remaining low bits carry the value's
    // bits above the extra bytes; for example, 300 gives extra 1, first byte 0x81, then 0x2C.
    const auto leadingOnes = quint8(0xFF << (8 - extra));
    bytes.append(char(leadingOnes | quint8(value >> (8 * extra))));
    AppendLittleEndian(bytes, value, extra);
    return bytes;
}

QByteArray SevenZipArchive(const QByteArray& packedStreams, const QByteArray& header)
{
    QByteArray startHeader;
    // The packed streams' size serves as the header's offset, since the header follows them
    // directly; the signature header's CRC covers these 20 bytes.
    AppendLittleEndian(startHeader, quint64(packedStreams.size()), 8);
    AppendLittleEndian(startHeader, quint64(header.size()), 8);
    AppendLittleEndian(startHeader, CrcOf(header), 4);
    QByteArray archive("7z\xBC\xAF\x27\x1C\x00\x04", 8);
    AppendLittleEndian(archive, CrcOf(startHeader), 4);
    return archive + startHeader + packedStreams + header;
}

QByteArray SevenZipHeaderOf(const QByteArray& archive)
{
    const auto offset = qsizetype(LittleEndianAt(archive, StartHeaderOffset, 8));
    const auto size = qsizetype(LittleEndianAt(archive, StartHeaderOffset + 8, 8));
    // The offset is counted from the end of the 32-byte signature header.
    return archive.mid(SignatureHeaderBytes + offset, size);
}

QByteArray SevenZipPackedStreamsOf(const QByteArray& archive)
{
    return archive.mid(SignatureHeaderBytes, qsizetype(LittleEndianAt(archive, StartHeaderOffset, 8)));
}

QByteArray WithSevenZipHeader(const QByteArray& archive, const QByteArray& header)
{
    return SevenZipArchive(SevenZipPackedStreamsOf(archive), header);
}

QByteArray SevenZipEncodedHeader(QByteArrayView methodId, QByteArrayView properties, quint64 packPosition,
                                 quint64 packedSize, quint64 unpackSize, std::optional<quint32> crc)
{
    QByteArray header("\x17\x06", 2);
    header += SevenZipNumber(packPosition) + "\x01\x09" + SevenZipNumber(packedSize) + QByteArray(1, '\0');
    header += QByteArray("\x07\x0B\x01\x00\x01", 5);
    // Low bits hold the method id's length, and 0x20 is ORed in only when properties follow.
    header += char(methodId.size() | (properties.isEmpty() ? 0 : 0x20));
    header += methodId.toByteArray();
    if (!properties.isEmpty())
        header += SevenZipNumber(quint64(properties.size())) + properties.toByteArray();
    header += "\x0C" + SevenZipNumber(unpackSize);
    // The CRC and the bytes before it are written only when crc has a value; two zero bytes then
    // end the header.
    if (crc) {
        header += QByteArray("\x0A\x01", 2);
        AppendLittleEndian(header, *crc, 4);
    }
    return header + QByteArray(2, '\0');
}

QByteArray RawLzma2(const QByteArray& bytes)
{
    lzma_options_lzma options{};
    lzma_lzma_preset(&options, 6);
    // Preset 6 settings, with the dictionary cut to 1 MiB.
    options.dict_size = 1 << 20;
    const lzma_filter filters[] = {{LZMA_FILTER_LZMA2, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    // Input size plus half plus 1024 bytes leaves room for data that does not shrink.
    QByteArray packed(bytes.size() + bytes.size() / 2 + 1024, Qt::Uninitialized);
    size_t written = 0;
    const lzma_ret result = lzma_raw_buffer_encode(
        filters, nullptr, reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()),
        reinterpret_cast<uint8_t*>(packed.data()), &written, size_t(packed.size()));
    EXPECT_EQ(result, LZMA_OK);
    // Trimmed to the bytes the encoder actually wrote.
    packed.resize(qsizetype(written));
    return packed;
}

} // namespace quarvel::test
