#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace quarvel {

// Decompresses a raw LZMA or LZMA2 stream as a 7z coder stores it, to a size known beforehand.
// Only this class sees liblzma.
class LzmaDecoder {
public:
    enum class Method { Lzma, Lzma2 };

    // The unpackSize bytes that packed decompresses to, by the coder properties as 7z stores them
    // (LZMA: the lc/lp/pb byte and the dictionary size; LZMA2: the dictionary size byte). Throws
    // "the 7z header does not decompress" when the properties are bad or the stream does not give
    // that many bytes. The dictionary is sized from unpackSize, whatever the properties declare, so
    // hostile properties cannot make it allocate more than the output needs.
    static QByteArray Decode(Method method, QByteArrayView properties, QByteArrayView packed, quint64 unpackSize);
};

} // namespace quarvel
