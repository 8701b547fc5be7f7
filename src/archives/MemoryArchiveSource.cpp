/*
 * Views bytes the caller holds; no copy is made, so those bytes must outlive the source and every
 * array read from it.
 */
#include "archives/MemoryArchiveSource.h"

namespace quarvel {

MemoryArchiveSource::MemoryArchiveSource(QByteArrayView archive)
    : archive_(archive)
{
}

quint64 MemoryArchiveSource::Size() const
{
    return quint64(archive_.size());
}

QByteArray MemoryArchiveSource::ReadInside(quint64 offset, quint64 length)
{
    return QByteArray::fromRawData(archive_.data() + offset, qsizetype(length));
}

} // namespace quarvel
