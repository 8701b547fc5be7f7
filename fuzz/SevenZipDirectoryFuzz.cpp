// Reads arbitrary bytes as a 7z archive, in memory and as a file. Both answers must be equal, a
// refusal must have its reason and a listing must stay within the limits; any read outside the
// bytes aborts under the sanitizers, and a decoded header past its limit would exhaust memory.
//
// Almost every change to an archive breaks one of its two CRCs, which would keep the fuzzer out of
// the header's parser: each input is also read with both CRCs made right.
#include "ArchiveFuzzChecks.h"
#include "archives/Crc32.h"
#include "archives/SevenZipDirectoryReader.h"

#include <QByteArray>
#include <QtEndian>

namespace {

constexpr qsizetype SignatureHeaderBytes = 32;

void CheckReading(quarvel::fuzz::InputFile& file, QByteArrayView archive)
{
    using namespace quarvel;
    const ArchiveDirectory directory = SevenZipDirectoryReader::ReadBytes(archive);
    fuzz::CheckShape(directory);
    for (const ArchiveEntry& entry : directory.Entries()) {
        CHECK(!entry.packedSize);
        if (entry.isFolder)
            CHECK(entry.size == 0 && !entry.crc);
    }
    CHECK(SevenZipDirectoryReader::ReadFile(file.Write(archive)) == directory);
}

// The archive with the next header's CRC (where the header lies inside it) and the start header's CRC right.
QByteArray WithCrcsRight(QByteArrayView archive)
{
    QByteArray fixed = archive.toByteArray();
    if (fixed.size() < SignatureHeaderBytes)
        return fixed;
    auto* bytes = reinterpret_cast<uchar*>(fixed.data());
    const quint64 offset = qFromLittleEndian<quint64>(bytes + 12);
    const quint64 size = qFromLittleEndian<quint64>(bytes + 20);
    const auto room = quint64(fixed.size() - SignatureHeaderBytes);
    if (offset <= room && size <= room - offset)
        qToLittleEndian(
            quarvel::Crc32(QByteArrayView(fixed).sliced(SignatureHeaderBytes + qsizetype(offset), qsizetype(size))),
            bytes + 28);
    qToLittleEndian(quarvel::Crc32(QByteArrayView(fixed).sliced(12, 20)), bytes + 8);
    return fixed;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, size_t size)
{
    static quarvel::fuzz::InputFile file;
    const QByteArrayView archive(bytes, qsizetype(size));
    CheckReading(file, archive);
    CheckReading(file, WithCrcsRight(archive));
    return 0;
}
