#pragma once

#include <QByteArrayView>
#include <QString>

namespace quarvel {

// Reads little-endian numbers and runs of bytes from untrusted bytes. A read past the end throws
// the reason the cursor was made with, so each structure says once what running out means for it.
class ByteCursor {
public:
    ByteCursor(QByteArrayView bytes, const QString& cutShortReason);

    quint8 U8();
    quint16 U16();
    quint32 U32();
    quint64 U64();
    QByteArrayView Bytes(quint64 count);
    void Skip(quint64 count);

    // The bytes not read yet, to look at before taking them.
    QByteArrayView Rest() const { return bytes_.sliced(at_); }
    quint64 Remaining() const { return quint64(bytes_.size() - at_); }

private:
    const unsigned char* Take(quint64 count);
    quint64 LittleEndian(int byteCount);

    QByteArrayView bytes_;
    qsizetype at_ = 0;
    QString cutShortReason_;
};

// The sum, or a throw of reason when it does not fit in 64 bits.
quint64 CheckedSum(quint64 a, quint64 b, const QString& reason);

} // namespace quarvel
