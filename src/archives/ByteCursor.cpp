/*
 * Every read goes through Take, which checks the count against the bytes left and throws the
 * cursor's reason before moving. Numbers are assembled from the taken bytes, and a view from Bytes
 * points into the bytes the cursor was given.
 */
#include "archives/ByteCursor.h"

#include "base/QuarvelError.h"

namespace quarvel {

ByteCursor::ByteCursor(QByteArrayView bytes, const QString& cutShortReason)
    : bytes_(bytes)
    , cutShortReason_(cutShortReason)
{
}

const unsigned char* ByteCursor::Take(quint64 count)
{
    // Comparing with Remaining cannot overflow, where at_ plus a count near 2^64 could.
    if (count > Remaining())
        throw QuarvelError(cutShortReason_);
    const auto* taken = reinterpret_cast<const unsigned char*>(bytes_.data()) + at_;
    at_ += qsizetype(count);
    return taken;
}

quint64 ByteCursor::LittleEndian(int byteCount)
{
    const unsigned char* bytes = Take(quint64(byteCount));
    quint64 value = 0;
    // Built from the last byte down, so the first byte lands lowest: bytes 34 12 give 0x1234.
    for (int i = byteCount - 1; i >= 0; --i)
        value = value << 8 | bytes[i];
    return value;
}

quint8 ByteCursor::U8()
{
    return *Take(1);
}

quint16 ByteCursor::U16()
{
    return quint16(LittleEndian(2));
}

quint32 ByteCursor::U32()
{
    return quint32(LittleEndian(4));
}

quint64 ByteCursor::U64()
{
    return LittleEndian(8);
}

QByteArrayView ByteCursor::Bytes(quint64 count)
{
    const unsigned char* bytes = Take(count);
    return QByteArrayView(bytes, qsizetype(count));
}

void ByteCursor::Skip(quint64 count)
{
    Take(count);
}

quint64 CheckedSum(quint64 a, quint64 b, const QString& reason)
{
    quint64 sum = 0;
    // The builtin reports a wrap instead of letting the sum quietly come out small.
    if (__builtin_add_overflow(a, b, &sum))
        throw QuarvelError(reason);
    return sum;
}

} // namespace quarvel
