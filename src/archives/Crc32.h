#pragma once

#include <QByteArrayView>

namespace quarvel {

// The CRC-32 that zip and 7z store (the polynomial of zlib and Ethernet).
quint32 Crc32(QByteArrayView bytes);

} // namespace quarvel
