#pragma once

#include "archives/ArchiveSource.h"

#include <QFile>
#include <QString>

namespace quarvel {

// An archive file, open for the life of the object. A file no larger than WholeReadBytes is read
// in one go when it is opened: a directory reader needs most of a small archive anyway, and one
// read costs less than several.
class FileArchiveSource : public ArchiveSource {
public:
    static constexpr quint64 WholeReadBytes = 64 * 1024;

    // Throws "not a regular file" for a pipe, device or socket, which may never end or wait for a
    // writer, "cannot open the archive: <error>" and "cannot read the archive: <error>".
    explicit FileArchiveSource(const QString& path);

    quint64 Size() const override { return size_; }

protected:
    QByteArray ReadInside(quint64 offset, quint64 length) override;

private:
    [[noreturn]] void ThrowReadError() const;

    QFile file_;
    quint64 size_ = 0;
    // The whole file when it is small, else empty.
    QByteArray whole_;
};

} // namespace quarvel
