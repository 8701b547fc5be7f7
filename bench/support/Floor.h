#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quarvel::bench {

// Written with every result so the compiler cannot drop the work that made it.
inline volatile qint64 keptResult = 0;

inline void Keep(qint64 value)
{
    keptResult = value;
}

// The least any reader of the file must do: read it into a buffer it has not touched yet
// (so the page faults count, as they do for every real reader) and look at every byte once.
// Returns where the first NUL lies, or the size when there is none, as text has none.
inline qint64 ReadAndScanOnce(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const qint64 size = file.size();
    const std::unique_ptr<char[]> buffer(new char[std::size_t(size)]);
    const qint64 read = file.read(buffer.get(), size);
    if (read <= 0)
        return read;
    const void* nul = std::memchr(buffer.get(), '\0', std::size_t(read));
    return nul ? static_cast<const char*>(nul) - buffer.get() : read;
}

inline void ReadAndScan(const QString& path)
{
    Keep(ReadAndScanOnce(path));
}

// The least a reader of archive directories must do: open each archive, learn its size and
// read its last 64 KiB, where the zip end record and directory and, for a small 7z, the header
// lie. It makes the system calls the readers make and no more, so the ratio is their own work.
inline void ReadTails(const QStringList& archives)
{
    constexpr qint64 TailBytes = 64 * 1024;
    QByteArray buffer(TailBytes, Qt::Uninitialized);
    qint64 bytes = 0;
    for (const QString& path : archives) {
        const int descriptor = open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (descriptor < 0)
            continue;
        struct stat status { };
        if (fstat(descriptor, &status) == 0)
            bytes += pread(descriptor, buffer.data(), TailBytes, std::max<off_t>(0, status.st_size - TailBytes));
        close(descriptor);
    }
    Keep(bytes);
}

} // namespace quarvel::bench
