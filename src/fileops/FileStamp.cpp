/*
 * Stamps a path from the system's lstat (the entry itself) or stat (through any links), and
 * returns nothing when that call fails.
 */
#include "fileops/FileStamp.h"

#include <QFile>

#include <sys/stat.h>

namespace quarvel {

namespace {

constexpr qint64 NsPerSecond = 1000000000;

FileStamp StampOf(const struct stat& info)
{
    // Seconds and nanoseconds fold into one count: 2 s and 5 ns give 2000000005.
    return FileStamp{qint64(info.st_size), qint64(info.st_mtim.tv_sec) * NsPerSecond + qint64(info.st_mtim.tv_nsec)};
}

} // namespace

std::optional<FileStamp> FileStamp::Of(const QString& path)
{
    struct stat info { };
    if (lstat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return StampOf(info);
}

std::optional<FileStamp> FileStamp::OfTarget(const QString& path)
{
    struct stat info { };
    if (stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return StampOf(info);
}

} // namespace quarvel
