/*
 * Opens an archive file with POSIX calls, refuses anything that is not a regular file, and reads a
 * file of at most WholeReadBytes into memory at once; a larger one is read with pread for each
 * range asked. The descriptor stays open until destruction, and each failing path in the
 * constructor closes it before throwing, as the destructor does not run then.
 */
#include "archives/FileArchiveSource.h"

#include "base/QuarvelError.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quarvel {

namespace {

QString SystemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

FileArchiveSource::FileArchiveSource(const QString& path)
{
    descriptor_ = open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor_ < 0)
        throw QuarvelError(QStringLiteral("cannot open the archive: ") + SystemError(errno));
    struct stat status { };
    if (fstat(descriptor_, &status) != 0) {
        // errno is saved before close, which may change it.
        const int error = errno;
        close(descriptor_);
        throw QuarvelError(QStringLiteral("cannot open the archive: ") + SystemError(error));
    }
    if (!S_ISREG(status.st_mode)) {
        close(descriptor_);
        throw QuarvelError(QStringLiteral("not a regular file"));
    }
    size_ = quint64(status.st_size);
    // A large file keeps whole_ empty and is read range by range.
    if (size_ > WholeReadBytes)
        return;
    whole_.resize(qsizetype(size_));
    try {
        // A file that shrank since its size was taken is read as the bytes it still has.
        size_ = ReadAt(0, whole_.data(), size_);
    } catch (...) {
        close(descriptor_);
        throw;
    }
    // size_ now holds the bytes actually read, so Size and the range checks use the shrunk length.
    whole_.truncate(qsizetype(size_));
}

FileArchiveSource::~FileArchiveSource()
{
    close(descriptor_);
}

quint64 FileArchiveSource::ReadAt(quint64 offset, char* bytes, quint64 length) const
{
    quint64 done = 0;
    while (done < length) {
        const ssize_t got = pread(descriptor_, bytes + done, size_t(length - done), off_t(offset + done));
        // A read interrupted by a signal is retried.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw QuarvelError(QStringLiteral("cannot read the archive: ") + SystemError(errno));
        // Zero bytes means end of file; the short count goes back to the caller.
        if (got == 0)
            break;
        done += quint64(got);
    }
    return done;
}

QByteArray FileArchiveSource::ReadInside(quint64 offset, quint64 length)
{
    // The range was checked against size_, so it lies inside whole_ and is viewed without a copy,
    // valid while the source lives.
    if (size_ <= WholeReadBytes)
        return QByteArray::fromRawData(whole_.constData() + offset, qsizetype(length));
    QByteArray bytes(qsizetype(length), Qt::Uninitialized);
    // A short read here means the file shrank after it was opened.
    if (ReadAt(offset, bytes.data(), length) != length)
        throw QuarvelError(QStringLiteral("the archive was cut short while it was read"));
    return bytes;
}

} // namespace quarvel
