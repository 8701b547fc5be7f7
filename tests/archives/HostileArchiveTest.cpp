// Damaged, cut short and hostile archives: each is refused whole, with the one reason that says why.
#include "ArchiveBytes.h"
#include "ArchiveReaders.h"
#include "SevenZipCommand.h"
#include "support/NamedCases.h"
#include "support/QtPrinters.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <sys/stat.h>

namespace quarvel {
namespace {

using test::PrintTo;

// These helpers take the end record to be the archive's last 22 bytes. That holds for the zips
// made here because they carry no comment, so every field offset below counts from the record's
// signature.
constexpr qsizetype ZipEndRecordBytes = 22;

// A real archive of a few files, made once by the 7z command; a large one is read by ranges from
// a file, a small one whole.
QByteArray RealArchive(const QString& name, const QStringList& switches, qsizetype largeFileBytes = 0)
{
    // The folder and the archive are removed when dir goes out of scope, so the archive is read
    // into memory before returning, and only its bytes outlive the call.
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("tree"));
    // A nested path and a zero-byte file give each reader a subfolder entry and an empty entry to
    // list.
    test::WriteFile(folder + QStringLiteral("/a.txt"), "hello");
    test::WriteFile(folder + QStringLiteral("/sub/b.txt"), "world, world");
    test::WriteFile(folder + QStringLiteral("/empty.bin"), "");
    // Only the large variants pass largeFileBytes. The default of 0 keeps Zip() and SevenZip()
    // small.
    if (largeFileBytes > 0)
        test::WriteFile(folder + QStringLiteral("/large.bin"), QByteArray(largeFileBytes, 'x'));
    const QString archive = dir.filePath(name);
    // AddFolder archives "." from inside folder, so entry paths are relative to the tree and name
    // no temporary folder.
    test::SevenZipCommand::AddFolder(archive, folder, switches);
    return test::ReadFile(archive);
}

const QByteArray& Zip()
{
    // A function-local static, so the 7z command runs once per test process, on first use. Each
    // case copies these bytes before damaging them.
    static const QByteArray zip = RealArchive(QStringLiteral("t.zip"), {QStringLiteral("-tzip")});
    return zip;
}

// Its header is encoded: packed by LZMA.
const QByteArray& SevenZip()
{
    // This is made the same way as Zip() but with the 7z type, so both readers face archives of
    // the same tree.
    static const QByteArray sevenZip = RealArchive(QStringLiteral("t.7z"), {QStringLiteral("-t7z")});
    return sevenZip;
}

// With -mx0 the data is stored without compression. Each large archive therefore holds the full
// 204800 bytes of 'x', and its directory or header sits far behind the archive's start.
constexpr qsizetype LargeFileBytes = 200 * 1024;

const QByteArray& LargeZip()
{
    static const QByteArray zip = RealArchive(QStringLiteral("t.zip"),
                                              {QStringLiteral("-tzip"), QStringLiteral("-mx0")}, LargeFileBytes);
    return zip;
}

const QByteArray& LargeSevenZip()
{
    static const QByteArray sevenZip = RealArchive(QStringLiteral("t.7z"),
                                                   {QStringLiteral("-t7z"), QStringLiteral("-mx0")}, LargeFileBytes);
    return sevenZip;
}

// For example, a 300-byte zip gives 278, where its end record's signature starts.
qsizetype ZipEndRecord(const QByteArray& zip)
{
    return zip.size() - ZipEndRecordBytes;
}

qsizetype ZipDirectoryOffset(const QByteArray& zip)
{
    // The end record's 4-byte field at offset 16 is the central directory's offset, which is where
    // the first central header begins.
    return qsizetype(test::LittleEndianAt(zip, ZipEndRecord(zip) + 16, 4));
}

// The zip with a field of its end record, or of its first central directory entry, set. The end
// record's counts of entries on this disk and in all lie side by side, so one four-byte value sets both.
QByteArray WithEndRecordField(qsizetype field, quint64 value, int byteCount)
{
    // This is a copy, so the shared bytes of Zip() stay intact for every other case.
    QByteArray zip = Zip();
    // Offsets from the signature: 4 is this disk's number (2 bytes), 8 and 10 are the two entry
    // counts, 12 is the directory's size and 16 is its offset.
    test::SetLittleEndian(zip, ZipEndRecord(zip) + field, value, byteCount);
    return zip;
}

QByteArray WithFirstEntryField(qsizetype field, quint64 value, int byteCount)
{
    QByteArray zip = Zip();
    // Offsets in a central header: 0 is its signature, 24 is the uncompressed size, 28 is the name
    // length and 30 is the extra length.
    test::SetLittleEndian(zip, ZipDirectoryOffset(zip) + field, value, byteCount);
    return zip;
}

QByteArray WithByteFlipped(const QByteArray& archive, qsizetype at)
{
    QByteArray damaged = archive;
    // XOR with 1 flips only the lowest bit, so the byte always changes, and by as little as a byte
    // can.
    damaged[at] = char(damaged[at] ^ 0x01);
    return damaged;
}

// The 7z with its start header's fields for the next header set, its CRC made right again.
QByteArray WithNextHeaderPlace(quint64 offset, quint64 size)
{
    QByteArray sevenZip = SevenZip();
    // The start header keeps the next header's offset at 12 and its size at 20, each 8 bytes,
    // followed by that header's CRC at 28.
    test::SetLittleEndian(sevenZip, 12, offset, 8);
    test::SetLittleEndian(sevenZip, 20, size, 8);
    // The CRC at 8 covers bytes 12 to 31. Recomputing it lets the start header pass its own check,
    // so the reader gets as far as the placement check.
    test::SetLittleEndian(sevenZip, 8, test::CrcOf(QByteArrayView(sevenZip).sliced(12, 20)), 4);
    return sevenZip;
}

QByteArray WithDecodedHeaderCrcFlipped()
{
    QByteArray header = test::SevenZipHeaderOf(SevenZip());
    // The encoded header ends with the packed header's CRC and two ends.
    header[header.size() - 6] = char(header[header.size() - 6] ^ 0x01);
    return test::WithSevenZipHeader(SevenZip(), header);
}

// A 7z whose encoded header names this coder for the packed header that fills the archive's packed streams.
QByteArray PackedHeaderCoder(QByteArrayView methodId, QByteArrayView properties, quint64 unpackSize = 100)
{
    // The packed size is the real packed streams' size at offset 0. The declared packed header
    // then lies exactly over existing bytes, and the coder is the only thing left for the reader
    // to refuse.
    const QByteArray packed = test::SevenZipPackedStreamsOf(SevenZip());
    return test::WithSevenZipHeader(
        SevenZip(),
        test::SevenZipEncodedHeader(methodId, properties, 0, quint64(packed.size()), unpackSize, std::nullopt));
}

QByteArray PackedHeaderPastTheEnd()
{
    // The coder is LZMA2, as in SevenZipHeaderTest, but its packed header starts 1 MiB past the
    // packed streams, well beyond this small archive's end.
    return test::WithSevenZipHeader(
        SevenZip(),
        test::SevenZipEncodedHeader(QByteArrayView("\x21"), QByteArrayView("\x10"), 1 << 20, 100, 100, std::nullopt));
}

// A plain header written byte by byte behind no packed streams.
QByteArray PlainHeader(const QByteArray& header)
{
    // With no packed streams, the header's bytes follow the start header directly.
    return test::SevenZipArchive({}, header);
}

// Each case holds a function rather than bytes. Values are built while the suite registers, so the
// 7z command runs only when a case's body calls bytes().
struct HostileCase {
    std::string name;
    std::function<QByteArray()> bytes;
    QString archiveName; // tells which reader reads it
    QString reason;
};

class HostileArchiveCases : public ::testing::TestWithParam<HostileCase> { };

TEST_P(HostileArchiveCases, IsRefusedWithItsReason)
{
    const HostileCase& c = GetParam();
    const QByteArray bytes = c.bytes();
    // Reading from memory first gives the reference result, and the file read at the end must
    // equal it.
    const ArchiveDirectory fromBytes = test::ReadArchiveBytes(c.archiveName, bytes);
    EXPECT_TRUE(fromBytes.IsRefused());
    EXPECT_TRUE(fromBytes.Entries().empty());
    EXPECT_EQ(fromBytes.RefusalReason(), c.reason);

    QTemporaryDir dir;
    // The file keeps the case's archive name, so ReadArchiveFile chooses the same reader by
    // extension as ReadArchiveBytes did.
    const QString path = dir.filePath(c.archiveName);
    test::WriteFile(path, bytes);
    // The same damaged bytes read through a file must yield an equal directory, so the file path
    // and the in-memory path refuse alike.
    EXPECT_EQ(test::ReadArchiveFile(path), fromBytes);
}

// Reasons shared by several cases. An unfound or cut end record falls under NotZip, and any cut 7z
// falls under SevenZipPastEnd.
const QString NotZip = QStringLiteral("not a zip archive");
const QString ZipCutShort = QStringLiteral("the central directory is cut short");
const QString NotSevenZip = QStringLiteral("not a 7z archive");
const QString SevenZipPastEnd = QStringLiteral("the 7z header lies past the end of the archive");

INSTANTIATE_TEST_SUITE_P(
    Zip, HostileArchiveCases,
    ::testing::Values(
        HostileCase{"EmptyFile", [] { return QByteArray(); }, "t.zip", NotZip},
        HostileCase{"NotAnArchive", [] { return QByteArray("just some text, no archive\n"); }, "t.zip", NotZip},
        HostileCase{"SevenZipArchive", [] { return SevenZip(); }, "t.zip", NotZip},
        HostileCase{"CutInHalf", [] { return Zip().left(Zip().size() / 2); }, "t.zip", NotZip},
        HostileCase{"CutInTheEndRecord", [] { return Zip().chopped(10); }, "t.zip", NotZip},
        HostileCase{"CutByOneByte", [] { return Zip().chopped(1); }, "t.zip", NotZip},
        HostileCase{"EntryCountLargerThanTheDirectory", [] { return WithEndRecordField(8, 0xFFFEFFFE, 4); }, "t.zip",
                    "the central directory counts more entries than it holds"},
        HostileCase{"DirectoryOffsetPastTheEnd", [] { return WithEndRecordField(16, quint64(Zip().size()), 4); },
                    "t.zip", "the central directory lies past the end of the archive"},
        HostileCase{"DirectorySizePastTheEnd", [] { return WithEndRecordField(12, 4096, 4); }, "t.zip",
                    "the central directory lies past the end of the archive"},
        HostileCase{"DirectoryOverItsLimit", [] { return WithEndRecordField(12, 0x7FFFFFFF, 4); }, "t.zip",
                    "the central directory is larger than 64 MiB"},
        HostileCase{
            "DirectoryShorterThanItsEntries",
            [] { return WithEndRecordField(12, test::LittleEndianAt(Zip(), ZipEndRecord(Zip()) + 12, 4) - 1, 4); },
            "t.zip", ZipCutShort},
        HostileCase{"NameLengthPastTheEnd", [] { return WithFirstEntryField(28, 0xFFFF, 2); }, "t.zip", ZipCutShort},
        HostileCase{"ExtraLengthPastTheEnd", [] { return WithFirstEntryField(30, 0xFFFF, 2); }, "t.zip", ZipCutShort},
        HostileCase{"WrongEntrySignature", [] { return WithFirstEntryField(0, 0x02014B51, 4); }, "t.zip",
                    "the central directory is damaged"},
        HostileCase{"SpansDisks", [] { return WithEndRecordField(4, 1, 2); }, "t.zip",
                    "the archive spans several disks"},
        HostileCase{"LargeCutByOneByte", [] { return LargeZip().chopped(1); }, "t.zip", NotZip},
        HostileCase{"LargeWithItsDirectoryOffsetWrong",
                    [] {
                        // Offset 0 points at the first local header, whose signature is not a
                        // central one. This is why the expected reason is "damaged" rather than
                        // "past the end".
                        QByteArray zip = LargeZip();
                        test::SetLittleEndian(zip, ZipEndRecord(zip) + 16, 0, 4);
                        return zip;
                    },
                    "t.zip", "the central directory is damaged"},
        HostileCase{"SizeInZip64WithoutItsField", [] { return WithFirstEntryField(24, 0xFFFFFFFF, 4); }, "t.zip",
                    "the zip64 sizes of an entry are missing"}),
    test::CaseName());

// Byte 6 is the major version. Flipping it gives the 1.4 that the UnknownVersion reason names, and
// flipping byte 8 hits the first byte of the start header's CRC.
INSTANTIATE_TEST_SUITE_P(
    SevenZip, HostileArchiveCases,
    ::testing::Values(
        HostileCase{"EmptyFile", [] { return QByteArray(); }, "t.7z", NotSevenZip},
        HostileCase{"NotAnArchive", [] { return QByteArray("just some text, no archive\n"); }, "t.7z", NotSevenZip},
        HostileCase{"ZipArchive", [] { return Zip(); }, "t.7z", NotSevenZip},
        HostileCase{"CutInTheStartHeader", [] { return SevenZip().left(20); }, "t.7z",
                    "the 7z start header is cut short"},
        HostileCase{"CutAfterTheStartHeader", [] { return SevenZip().left(32); }, "t.7z", SevenZipPastEnd},
        HostileCase{"CutInHalf", [] { return SevenZip().left(SevenZip().size() / 2); }, "t.7z", SevenZipPastEnd},
        HostileCase{"CutByOneByte", [] { return SevenZip().chopped(1); }, "t.7z", SevenZipPastEnd},
        HostileCase{"LargeCutByOneByte", [] { return LargeSevenZip().chopped(1); }, "t.7z", SevenZipPastEnd},
        HostileCase{"LargeWithItsHeaderDamaged",
                    [] { return WithByteFlipped(LargeSevenZip(), LargeSevenZip().size() - 3); }, "t.7z",
                    "the 7z header's CRC does not match"},
        HostileCase{"UnknownVersion", [] { return WithByteFlipped(SevenZip(), 6); }, "t.7z",
                    "unsupported 7z version 1.4"},
        HostileCase{"WrongStartHeaderCrc", [] { return WithByteFlipped(SevenZip(), 8); }, "t.7z",
                    "the 7z start header's CRC does not match"},
        HostileCase{"WrongHeaderCrc", [] { return WithByteFlipped(SevenZip(), SevenZip().size() - 3); }, "t.7z",
                    "the 7z header's CRC does not match"},
        HostileCase{"WrongDecodedHeaderCrc", WithDecodedHeaderCrcFlipped, "t.7z",
                    "the decoded 7z header's CRC does not match"},
        HostileCase{"HeaderOffsetPastTheEnd", [] { return WithNextHeaderPlace(quint64(1) << 62, 10); }, "t.7z",
                    SevenZipPastEnd},
        HostileCase{"HeaderOffsetThatWrapsAround", [] { return WithNextHeaderPlace(~quint64(0) - 8, 10); }, "t.7z",
                    SevenZipPastEnd},
        HostileCase{"HeaderOverItsLimit", [] { return WithNextHeaderPlace(0, quint64(1) << 30); }, "t.7z",
                    "the 7z header is larger than 64 MiB"},
        HostileCase{"PackedHeaderPastTheEnd", PackedHeaderPastTheEnd, "t.7z",
                    "the packed 7z header lies past the end of the archive"},
        HostileCase{"HeaderEncrypted", [] { return PackedHeaderCoder(QByteArrayView("\x06\xF1\x07\x01"), {}); }, "t.7z",
                    "unsupported header coder 06F10701"},
        HostileCase{"HeaderDeflated", [] { return PackedHeaderCoder(QByteArrayView("\x04\x01\x08"), {}); }, "t.7z",
                    "unsupported header coder 040108"},
        HostileCase{
            "HeaderNotLzma",
            [] { return PackedHeaderCoder(QByteArrayView("\x03\x01\x01"), QByteArrayView("\x5D\x00\x00\x10\x00", 5)); },
            "t.7z", "the 7z header does not decompress"},
        HostileCase{"DecodedHeaderOverItsLimit",
                    [] { return PackedHeaderCoder(QByteArrayView("\x21"), QByteArrayView("\x10"), 65 << 20); }, "t.7z",
                    "the decoded 7z header is larger than 64 MiB"},
        HostileCase{"FileCountLargerThanTheHeader", [] { return PlainHeader(QByteArray("\x01\x05\x64\x00\x00", 5)); },
                    "t.7z", "the 7z header counts more items than it holds"},
        HostileCase{
            "NameWithoutItsEnd",
            [] { return PlainHeader(QByteArray("\x01\x05\x01\x0E\x01\x80\x11\x05\x00n\x00m\x00\x00\x00", 14)); },
            "t.7z", "the 7z header is cut short"},
        HostileCase{"FilesWithoutNames", [] { return PlainHeader(QByteArray("\x01\x05\x01\x00\x00", 5)); }, "t.7z",
                    "the 7z header does not name its files"},
        HostileCase{"FileWithDataButNoStreams",
                    [] { return PlainHeader(QByteArray("\x01\x05\x01\x11\x05\x00n\x00\x00\x00\x00\x00", 12)); }, "t.7z",
                    "the 7z header's files do not match its streams"},
        HostileCase{"UnknownPartOfTheHeader", [] { return PlainHeader(QByteArray("\x01\x19\x00", 3)); }, "t.7z",
                    "the 7z header is damaged"}),
    test::CaseName());

// A file the readers cannot open is refused in the system's words too.
TEST(ArchiveFileRefusal, MissingFolderAndPipeAreRefused)
{
    // A named pipe is no regular file, and this one never gets a writer. The expected reason is
    // the type check, not a read failure.
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("pipe.zip"));
    // encodeName converts the path to the local 8-bit encoding that mkfifo expects.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

    // The text after the colon is the system's message for a missing file, so the reason carries
    // the OS error along with the reader's own words.
    EXPECT_EQ(ZipDirectoryReader::ReadFile(dir.filePath(QStringLiteral("missing.zip"))).RefusalReason(),
              QStringLiteral("cannot open the archive: No such file or directory"));
    EXPECT_EQ(SevenZipDirectoryReader::ReadFile(pipe).RefusalReason(), QStringLiteral("not a regular file"));
    // A folder is refused too. Only the refusal is checked here, not its words.
    EXPECT_TRUE(ZipDirectoryReader::ReadFile(dir.path()).IsRefused());
}

} // namespace
} // namespace quarvel
