/*
 * Picks the directory reader by archive type, zip or else 7z, and above the quick level wraps it
 * so ArchiveDataCheck checks each entry's data against the directory read.
 */
#include "audit/ArchiveReader.h"

#include "archives/ArchiveDataCheck.h"
#include "archives/SevenZipDirectoryReader.h"
#include "archives/ZipDirectoryReader.h"

namespace quarvel {

ArchiveReader ReaderOf(SourceType type, AuditLevel level)
{
    ArchiveReader directoryReader = type == SourceType::Zip ? ArchiveReader(&ZipDirectoryReader::ReadFile)
                                                            : ArchiveReader(&SevenZipDirectoryReader::ReadFile);
    if (level == AuditLevel::Quick)
        return directoryReader;
    return [directoryReader](const QString& path) { return ArchiveDataCheck::Check(path, directoryReader(path)); };
}

} // namespace quarvel
