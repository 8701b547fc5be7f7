#pragma once

#include "archives/ArchiveSource.h"

#include <QByteArrayView>

namespace quarvel {

// An archive held whole in memory by the caller; reads view its bytes without copying them.
class MemoryArchiveSource : public ArchiveSource {
public:
    explicit MemoryArchiveSource(QByteArrayView archive);

    quint64 Size() const override;

protected:
    QByteArray ReadInside(quint64 offset, quint64 length) override;

private:
    QByteArrayView archive_;
};

} // namespace quarvel
