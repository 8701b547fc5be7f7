#pragma once

#include "FuzzCheck.h"
#include "archives/ArchiveDirectory.h"
#include "archives/ArchiveLimits.h"

#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <sys/mman.h>
#include <unistd.h>

namespace quarvel::fuzz {

// A refusal has a reason and no entries; a listing stays within the limits.
inline void CheckShape(const ArchiveDirectory& directory)
{
    if (directory.IsRefused()) {
        CHECK(directory.Entries().empty());
        return;
    }
    CHECK(directory.Entries().size() <= archivelimits::MaxEntries);
    for (const ArchiveEntry& entry : directory.Entries())
        CHECK(quint64(entry.name.size()) <= archivelimits::MaxNameLength);
}

// The input as a file only this process sees, rewritten for every input, so the file reader can be
// held to the bytes reader's answer without touching a disk.
class InputFile {
public:
    InputFile()
        : descriptor_(memfd_create("archive", 0))
    {
        CHECK(descriptor_ >= 0);
    }

    QString Write(QByteArrayView bytes)
    {
        CHECK(ftruncate(descriptor_, 0) == 0);
        CHECK(pwrite(descriptor_, bytes.data(), size_t(bytes.size()), 0) == bytes.size());
        return QStringLiteral("/proc/self/fd/%1").arg(descriptor_);
    }

private:
    int descriptor_;
};

} // namespace quarvel::fuzz
