#include "archives/ArchiveDataCheck.h"

#include "base/QuarvelError.h"

#include <QCryptographicHash>
#include <QFile>

#include <archive.h>
#include <archive_entry.h>
#include <zlib.h>

#include <memory>

namespace quarvel {

namespace {

// The size of the reads from the file; the library decompresses into buffers of its own.
constexpr size_t ReadBytes = 64 * 1024;

struct ArchiveFree {
    void operator()(archive* reader) const { archive_read_free(reader); }
};
using ArchivePointer = std::unique_ptr<archive, ArchiveFree>;

QString ErrorOf(archive* reader)
{
    const char* text = archive_error_string(reader);
    return text ? QString::fromLocal8Bit(text) : QStringLiteral("unknown error");
}

// Only the two formats of a ROM collection: a file of any other format is not mistaken for one.
ArchivePointer Open(const QString& path)
{
    ArchivePointer reader(archive_read_new());
    if (!reader)
        throw QuarvelError(QStringLiteral("cannot decompress the archive: out of memory"));
    archive_read_support_format_zip(reader.get());
    archive_read_support_format_7zip(reader.get());
    if (archive_read_open_filename(reader.get(), QFile::encodeName(path).constData(), ReadBytes) != ARCHIVE_OK)
        throw QuarvelError(QStringLiteral("cannot decompress the archive: ") + ErrorOf(reader.get()));
    return reader;
}

// Streams the entry's data through the sums, block by block as the library decompresses it; the
// size its directory declares is all the data it may give.
void SumData(archive* reader, ArchiveEntry& entry)
{
    QCryptographicHash sha1(QCryptographicHash::Sha1);
    uLong crc = crc32(0L, Z_NULL, 0);
    quint64 total = 0;
    for (;;) {
        const void* block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        const int status = archive_read_data_block(reader, &block, &size, &offset);
        if (status == ARCHIVE_EOF)
            break;
        // A warning is the library's own CRC check failing, with the block it read: the sums
        // taken here say the same.
        if (status < ARCHIVE_WARN)
            throw QuarvelError(QStringLiteral("%1: %2").arg(entry.name, ErrorOf(reader)));
        if (quint64(offset) != total)
            throw QuarvelError(QStringLiteral("%1: the data has a gap").arg(entry.name));
        total += size;
        if (total > entry.size)
            throw QuarvelError(
                QStringLiteral("%1: the data is longer than the %2 bytes listed").arg(entry.name).arg(entry.size));
        const auto* bytes = static_cast<const char*>(block);
        crc = crc32_z(crc, reinterpret_cast<const Bytef*>(bytes), size);
        sha1.addData(QByteArrayView(bytes, qsizetype(size)));
    }
    if (total != entry.size)
        throw QuarvelError(QStringLiteral("%1: the data ends after %2 of the %3 bytes listed")
                               .arg(entry.name)
                               .arg(total)
                               .arg(entry.size));
    entry.crc = quint32(crc);
    std::array<quint8, 20> digest{};
    const QByteArray result = sha1.result();
    std::copy(result.begin(), result.end(), digest.begin());
    entry.sha1 = digest;
}

// The library walks the entries in the order they are stored, as the directory lists them; an
// archive whose data does not follow its directory entry for entry is refused, not guessed at.
std::vector<ArchiveEntry> SumEntries(const QString& path, std::vector<ArchiveEntry> entries)
{
    const ArchivePointer reader = Open(path);
    archive_entry* header = nullptr;
    std::size_t at = 0;
    for (int status; (status = archive_read_next_header(reader.get(), &header)) != ARCHIVE_EOF; ++at) {
        if (status < ARCHIVE_WARN)
            throw QuarvelError(QStringLiteral("cannot decompress the archive: ") + ErrorOf(reader.get()));
        const bool folder = archive_entry_filetype(header) == AE_IFDIR;
        if (at >= entries.size() || folder != entries[at].isFolder
            || (archive_entry_size_is_set(header) && quint64(archive_entry_size(header)) != entries[at].size))
            throw QuarvelError(QStringLiteral("the archive's data does not follow its directory"));
        if (!folder)
            SumData(reader.get(), entries[at]);
    }
    if (at != entries.size())
        throw QuarvelError(QStringLiteral("the archive's data does not follow its directory"));
    return entries;
}

} // namespace

ArchiveDirectory ArchiveDataCheck::Check(const QString& path, const ArchiveDirectory& directory)
{
    if (directory.IsRefused())
        return directory;
    return ArchiveDirectory::Of([&] { return SumEntries(path, directory.Entries()); });
}

} // namespace quarvel
