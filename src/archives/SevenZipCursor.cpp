/*
 * Wraps a ByteCursor whose cut-short reason is the 7z one and adds 7z's own encodings on top of
 * its reads: variable-length numbers, counts checked against what is left, bit vectors and digest
 * lists. The static helpers give the reasons and throws the directory readers share.
 */
#include "archives/SevenZipCursor.h"

#include "base/QuarvelError.h"

namespace quarvel {

SevenZipCursor::SevenZipCursor(QByteArrayView header)
    : bytes_(header, CutShort())
{
}

QString SevenZipCursor::CutShort()
{
    return QStringLiteral("the 7z header is cut short");
}

QString SevenZipCursor::DamagedReason()
{
    return QStringLiteral("the 7z header is damaged");
}

void SevenZipCursor::Damaged()
{
    throw QuarvelError(DamagedReason());
}

void SevenZipCursor::RefuseDataOutside()
{
    throw QuarvelError(QStringLiteral("the 7z header refers to data outside it"));
}

quint8 SevenZipCursor::Byte()
{
    return bytes_.U8();
}

SevenZipId SevenZipCursor::Id()
{
    return SevenZipId(bytes_.U8());
}

void SevenZipCursor::Expect(SevenZipId id)
{
    if (Id() != id)
        Damaged();
}

// The high bits of the first byte, up to the first zero, count the bytes that follow it; they
// hold the low end of the number, and the first byte's bits below that zero its high end.
quint64 SevenZipCursor::Number()
{
    const quint8 first = bytes_.U8();
    quint64 value = 0;
    for (int extra = 0; extra < 8; ++extra) {
        const quint8 mask = quint8(0x80 >> extra);
        // Example: first byte 0x81 then 0x34: the top bit is set, so 0x34 is the low byte; the
        // next mask, 0x40, is clear, so 0x81 & 0x3F = 1 becomes the high byte, giving 0x134. A
        // first byte 0x7F returns 0x7F with nothing read after it.
        if ((first & mask) == 0)
            return value | quint64(first & (mask - 1)) << (8 * extra);
        value |= quint64(bytes_.U8()) << (8 * extra);
    }
    // A first byte of 0xFF carries no bits of its own: the value is the eight bytes after it,
    // little-endian.
    return value;
}

quint64 SevenZipCursor::Count(quint64 bytesEach)
{
    const quint64 count = Number();
    // Dividing the bytes left by bytesEach rather than multiplying the count cannot overflow.
    if (count > Remaining() / bytesEach)
        throw QuarvelError(QStringLiteral("the 7z header counts more items than it holds"));
    return count;
}

quint32 SevenZipCursor::U32()
{
    return bytes_.U32();
}

QByteArrayView SevenZipCursor::Bytes(quint64 count)
{
    return bytes_.Bytes(count);
}

void SevenZipCursor::Skip(quint64 count)
{
    bytes_.Skip(count);
}

std::vector<bool> SevenZipCursor::Bits(quint64 count)
{
    // Rounds up to whole bytes: 10 flags take 2 bytes, and the last byte's unused low bits are
    // ignored.
    const QByteArrayView bytes = bytes_.Bytes(count / 8 + (count % 8 != 0));
    std::vector<bool> bits(count);
    for (quint64 i = 0; i < count; ++i)
        bits[i] = (static_cast<unsigned char>(bytes[qsizetype(i / 8)]) & (0x80 >> (i % 8))) != 0;
    return bits;
}

std::vector<std::optional<quint32>> SevenZipCursor::Digests(quint64 count)
{
    const bool allThere = Byte() != 0;
    // When every digest is present, count times 4 bytes must remain before the vector of count is
    // made; otherwise Bits first takes count/8 bytes, which bounds count the same way.
    if (allThere && count > Remaining() / 4)
        throw QuarvelError(CutShort());
    const std::vector<bool> there = allThere ? std::vector<bool>() : Bits(count);
    std::vector<std::optional<quint32>> digests(count);
    for (quint64 i = 0; i < count; ++i)
        if (allThere || there[i])
            digests[i] = U32();
    return digests;
}

} // namespace quarvel
