#include "audit/ArchiveReader.h"

#include "archives/SevenZipDirectoryReader.h"
#include "archives/ZipDirectoryReader.h"

namespace quarvel {

ArchiveReader ReaderOf(SourceType type)
{
    if (type == SourceType::Zip)
        return &ZipDirectoryReader::ReadFile;
    return &SevenZipDirectoryReader::ReadFile;
}

} // namespace quarvel
