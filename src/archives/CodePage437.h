#pragma once

#include <QByteArrayView>
#include <QString>

namespace quarvel {

// IBM PC code page 437, which zip takes for a name whose entry does not say it is UTF-8.
class CodePage437 {
public:
    // The text of the bytes; the lower half reads as ASCII, control codes included, as names
    // carry them through unchanged.
    static QString Decode(QByteArrayView bytes);
};

} // namespace quarvel
