// Reads arbitrary bytes as a zip archive, in memory and as a file. Both answers must be equal, a
// refusal must have its reason and a listing must stay within the limits; any read outside the
// bytes aborts under the sanitizers.
#include "ArchiveFuzzChecks.h"
#include "archives/ZipDirectoryReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, size_t size)
{
    using namespace quarvel;
    static fuzz::InputFile file;
    const QByteArrayView archive(bytes, qsizetype(size));
    const ArchiveDirectory directory = ZipDirectoryReader::ReadBytes(archive);
    fuzz::CheckShape(directory);
    for (const ArchiveEntry& entry : directory.Entries()) {
        CHECK(entry.isFolder == entry.name.endsWith(u'/'));
        CHECK(entry.packedSize && entry.crc);
    }
    CHECK(ZipDirectoryReader::ReadFile(file.Write(archive)) == directory);
    return 0;
}
