#pragma once

#include <QByteArray>
#include <QString>

namespace quarvel {

// The bytes of one archive, read by ranges: a directory reader asks only for the parts it needs,
// and a range that is not wholly inside the archive is refused before anything is read.
class ArchiveSource {
public:
    virtual ~ArchiveSource() = default;

    virtual quint64 Size() const = 0;

    // length bytes from offset. Throws outsideReason when they are not all inside the archive, or
    // the system's error when they cannot be read. The bytes may share the source's own buffer, so
    // they are valid while the source lives.
    QByteArray Read(quint64 offset, quint64 length, const QString& outsideReason);

protected:
    virtual QByteArray ReadInside(quint64 offset, quint64 length) = 0;
};

} // namespace quarvel
