#include "archives/Crc32.h"

#include <algorithm>

#include <zlib.h>

namespace quarvel {

quint32 Crc32(QByteArrayView bytes)
{
    const auto* data = reinterpret_cast<const Bytef*>(bytes.data());
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes 32-bit lengths; the headers checked here are far smaller, but a caller need not know.
    for (qsizetype done = 0; done < bytes.size();) {
        const auto piece = uInt(std::min<qsizetype>(bytes.size() - done, qsizetype(1) << 30));
        crc = crc32(crc, data + done, piece);
        done += piece;
    }
    return quint32(crc);
}

} // namespace quarvel
