#pragma once

#include "archives/ArchiveDirectory.h"
#include "archives/SevenZipDirectoryReader.h"
#include "archives/ZipDirectoryReader.h"

#include <QByteArray>
#include <QString>

#include <ostream>

namespace quarvel {

// Failure messages show an entry as 7z's listing would.
inline void PrintTo(const ArchiveEntry& entry, std::ostream* out)
{
    *out << '"' << entry.name.toStdString() << "\" size " << entry.size;
    if (entry.packedSize)
        *out << " packed " << *entry.packedSize;
    if (entry.crc)
        *out << " crc " << std::hex << *entry.crc << std::dec;
    if (entry.isFolder)
        *out << " folder";
}

inline void PrintTo(const ArchiveDirectory& directory, std::ostream* out)
{
    if (directory.IsRefused()) {
        *out << "refused: " << directory.RefusalReason().toStdString();
        return;
    }
    *out << directory.Entries().size() << " entries";
}

namespace test {

// The reader of the archive's kind, told by its name as the program tells it.
inline bool IsZipName(const QString& path)
{
    return path.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive);
}

inline ArchiveDirectory ReadArchiveFile(const QString& path)
{
    return IsZipName(path) ? ZipDirectoryReader::ReadFile(path) : SevenZipDirectoryReader::ReadFile(path);
}

inline ArchiveDirectory ReadArchiveBytes(const QString& path, const QByteArray& bytes)
{
    return IsZipName(path) ? ZipDirectoryReader::ReadBytes(bytes) : SevenZipDirectoryReader::ReadBytes(bytes);
}

} // namespace test
} // namespace quarvel
