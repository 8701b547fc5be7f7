#include "archives/FileArchiveSource.h"

#include "util/Paths.h"
#include "util/QuarvelError.h"

namespace quarvel {

FileArchiveSource::FileArchiveSource(const QString& path)
    : file_(path)
{
    if (IsSpecialFile(path))
        throw QuarvelError(QStringLiteral("not a regular file"));
    if (!file_.open(QIODevice::ReadOnly))
        throw QuarvelError(QStringLiteral("cannot open the archive: ") + file_.errorString());
    size_ = quint64(file_.size());
    if (size_ > WholeReadBytes)
        return;
    whole_ = file_.read(qint64(size_));
    if (file_.error() != QFileDevice::NoError)
        ThrowReadError();
    // A file that shrank since its size was taken is read as the bytes it still has.
    size_ = quint64(whole_.size());
}

QByteArray FileArchiveSource::ReadInside(quint64 offset, quint64 length)
{
    if (size_ <= WholeReadBytes)
        return QByteArray::fromRawData(whole_.constData() + offset, qsizetype(length));
    QByteArray bytes;
    if (file_.seek(qint64(offset)))
        bytes = file_.read(qint64(length));
    if (file_.error() != QFileDevice::NoError)
        ThrowReadError();
    if (quint64(bytes.size()) != length)
        throw QuarvelError(QStringLiteral("the archive was cut short while it was read"));
    return bytes;
}

void FileArchiveSource::ThrowReadError() const
{
    throw QuarvelError(QStringLiteral("cannot read the archive: ") + file_.errorString());
}

} // namespace quarvel
