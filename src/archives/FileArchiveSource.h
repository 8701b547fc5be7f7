#pragma once

#include "archives/ArchiveSource.h"

#include <QByteArray>
#include <QString>

namespace quarvel {

// An archive file, open for the life of the object. A file no larger than WholeReadBytes is read
// in one go when it is opened: a directory reader needs most of a small archive anyway, and one
// read costs less than several. It is opened without waiting and checked before anything is read,
// so a pipe, which would wait for a writer, or a device, which may never end, is refused unread.
class FileArchiveSource : public ArchiveSource {
public:
    static constexpr quint64 WholeReadBytes = 64 * 1024;

    // Throws "not a regular file", "cannot open the archive: <error>" and "cannot read the
    // archive: <error>".
    explicit FileArchiveSource(const QString& path);
    ~FileArchiveSource() override;
    FileArchiveSource(const FileArchiveSource&) = delete;
    FileArchiveSource& operator=(const FileArchiveSource&) = delete;

    quint64 Size() const override { return size_; }

protected:
    QByteArray ReadInside(quint64 offset, quint64 length) override;

private:
    // Reads up to length bytes at offset into bytes and says how many: fewer only at the file's end.
    quint64 ReadAt(quint64 offset, char* bytes, quint64 length) const;

    int descriptor_ = -1;
    quint64 size_ = 0;
    // The whole file when it is small, else empty.
    QByteArray whole_;
};

} // namespace quarvel
