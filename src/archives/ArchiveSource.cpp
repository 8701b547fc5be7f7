/*
 * Checks a range before any read, so ReadInside only ever sees ranges wholly inside the archive.
 */
#include "archives/ArchiveSource.h"

#include "archives/ByteCursor.h"
#include "base/QuarvelError.h"

namespace quarvel {

QByteArray ArchiveSource::Read(quint64 offset, quint64 length, const QString& outsideReason)
{
    // An offset plus length that wraps past 64 bits throws outsideReason too, rather than passing
    // the size check.
    if (CheckedSum(offset, length, outsideReason) > Size())
        throw QuarvelError(outsideReason);
    return ReadInside(offset, length);
}

} // namespace quarvel
