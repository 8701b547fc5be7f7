#pragma once

#include "archives/ByteCursor.h"
#include "archives/SevenZipStreams.h"

#include <QByteArrayView>
#include <QString>

#include <optional>
#include <vector>

namespace quarvel {

// Reads the parts of a 7z header: ids, its variable-length numbers, bit fields and digests.
// Running out of header throws "the 7z header is cut short".
class SevenZipCursor {
public:
    explicit SevenZipCursor(QByteArrayView header);

    quint8 Byte();
    SevenZipId Id();
    // Throws Damaged() unless the next id is id.
    void Expect(SevenZipId id);
    quint64 Number();
    // A number that counts items each taking at least bytesEach of the header still to come: one
    // larger than the rest of the header could hold is refused before anything is made for it.
    quint64 Count(quint64 bytesEach);
    quint32 U32();
    QByteArrayView Bytes(quint64 count);
    void Skip(quint64 count);
    // count flags, the first in the high bit of the first byte.
    std::vector<bool> Bits(quint64 count);
    // count digests: whether all are there (else which are, as Bits), then the CRC of each there.
    std::vector<std::optional<quint32>> Digests(quint64 count);

    quint64 Remaining() const { return bytes_.Remaining(); }
    QByteArrayView Rest() const { return bytes_.Rest(); }

    [[noreturn]] static void Damaged();
    static QString DamagedReason();
    // Refuses a header that keeps some of its data in streams outside it, as no writer does today.
    [[noreturn]] static void RefuseDataOutside();
    static QString CutShort();

private:
    ByteCursor bytes_;
};

} // namespace quarvel
