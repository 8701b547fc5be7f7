// Zip archives written field by field for what the 7z command does not write: zip64 records and
// sizes, names in code page 437, and end records behind comments.
#include "ArchiveBytes.h"
#include "ArchiveReaders.h"
#include "SevenZipCommand.h"
#include "archives/CodePage437.h"
#include "support/NamedCases.h"
#include "support/QtPrinters.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <iconv.h>

namespace quarvel {
namespace {

using test::AppendLittleEndian;
using test::PrintTo;

// This is bit 11 of the general-purpose flags, which marks a name as UTF-8. Without it the reader
// decodes names as code page 437.
constexpr quint16 Utf8NameFlag = 1 << 11;
// A 32-bit size of all ones means the real value sits in the zip64 extra field.
constexpr quint32 InZip64 = 0xFFFFFFFF;

// One stored entry whose local and central headers are built from the same fields, so the two
// headers agree with each other.
struct CraftedEntry {
    CraftedEntry(const QByteArray& entryName, const QByteArray& entryData)
        : name(entryName)
        , data(entryData)
    {
    }

    QByteArray name;
    QByteArray data;
    quint16 flags = 0;
    // Declared sizes, the data's own when absent.
    std::optional<quint64> size;
    std::optional<quint64> packedSize;
    // Each flag moves one size into the zip64 extra field and writes all ones in its 32-bit field.
    bool sizeInZip64 = false;
    bool packedSizeInZip64 = false;

    quint64 Size() const { return size.value_or(quint64(data.size())); }
    quint64 PackedSize() const { return packedSize.value_or(quint64(data.size())); }

    // The zip64 extra field: the sizes whose 32-bit fields are all ones, in this order.
    QByteArray Zip64Extra() const
    {
        QByteArray values;
        if (sizeInZip64)
            AppendLittleEndian(values, Size(), 8);
        if (packedSizeInZip64)
            AppendLittleEndian(values, PackedSize(), 8);
        if (values.isEmpty())
            return {};
        QByteArray extra;
        // Header ID 1 marks a zip64 extra field. With both sizes set, the extra is 4 + 16 = 20
        // bytes.
        AppendLittleEndian(extra, 0x0001, 2);
        AppendLittleEndian(extra, quint64(values.size()), 2);
        return extra + values;
    }

    // The fields local and central headers share, from the version needed to the extra length.
    QByteArray CommonFields() const
    {
        QByteArray fields;
        // Version 45 is the one needed for zip64.
        AppendLittleEndian(fields, 45, 2);
        AppendLittleEndian(fields, flags, 2);
        // Because the method is stored, the packed data is the data itself, which is why
        // LocalHeader appends data unchanged.
        AppendLittleEndian(fields, 0, 2); // stored
        AppendLittleEndian(fields, 0, 2);
        AppendLittleEndian(fields, 0x21, 2); // 1980-01-01
        AppendLittleEndian(fields, test::CrcOf(data), 4);
        // The packed size comes before the size, in header order. A declared size that does not
        // fit is truncated to its low 4 bytes.
        AppendLittleEndian(fields, packedSizeInZip64 ? InZip64 : PackedSize(), 4);
        AppendLittleEndian(fields, sizeInZip64 ? InZip64 : Size(), 4);
        AppendLittleEndian(fields, quint64(name.size()), 2);
        AppendLittleEndian(fields, quint64(Zip64Extra().size()), 2);
        return fields;
    }
};

QByteArray LocalHeader(const CraftedEntry& entry)
{
    QByteArray header;
    AppendLittleEndian(header, 0x04034B50, 4);
    return header + entry.CommonFields() + entry.name + entry.Zip64Extra() + entry.data;
}

QByteArray CentralHeader(const CraftedEntry& entry, quint64 localOffset)
{
    QByteArray header;
    AppendLittleEndian(header, 0x02014B50, 4);
    AppendLittleEndian(header, 0x031E, 2); // made by Unix
    header += entry.CommonFields();
    // These are 10 zero bytes. The attributes take two fields, internal (2 bytes) and external (4
    // bytes).
    AppendLittleEndian(header, 0, 2 + 2 + 2 + 4); // comment length, disk, attributes
    // The local offset always goes in 32 bits here, because no crafted archive reaches 4 GiB.
    AppendLittleEndian(header, localOffset, 4);
    return header + entry.name + entry.Zip64Extra();
}

QByteArray Zip64EndRecords(quint64 entries, quint64 directorySize, quint64 directoryOffset)
{
    QByteArray records;
    AppendLittleEndian(records, 0x06064B50, 4);
    // This field counts the record's bytes after itself: 56 - 12 = 44.
    AppendLittleEndian(records, 44, 8);
    AppendLittleEndian(records, 45, 2);
    AppendLittleEndian(records, 45, 2);
    AppendLittleEndian(records, 0, 4 + 4);
    AppendLittleEndian(records, entries, 8);
    AppendLittleEndian(records, entries, 8);
    AppendLittleEndian(records, directorySize, 8);
    AppendLittleEndian(records, directoryOffset, 8);
    // The locator comes next: the number of the disk holding the zip64 record, that record's
    // offset, and a total of one disk.
    AppendLittleEndian(records, 0x07064B50, 4);
    AppendLittleEndian(records, 0, 4);
    // The zip64 record directly follows the central directory, so its offset is where the
    // directory ends.
    AppendLittleEndian(records, directoryOffset + directorySize, 8);
    AppendLittleEndian(records, 1, 4);
    return records;
}

QByteArray EndRecord(quint64 entries, quint64 directorySize, quint64 directoryOffset)
{
    QByteArray record;
    AppendLittleEndian(record, 0x06054B50, 4);
    AppendLittleEndian(record, 0, 4);
    // Counts are truncated to 2 bytes and places to 4, which is why CraftZip writes all ones when
    // it writes zip64 records.
    AppendLittleEndian(record, entries, 2);
    AppendLittleEndian(record, entries, 2);
    AppendLittleEndian(record, directorySize, 4);
    AppendLittleEndian(record, directoryOffset, 4);
    AppendLittleEndian(record, 0, 2);
    return record;
}

// With zip64 records the end record's counts and places are all ones, as zip64 writers leave them.
QByteArray CraftZip(const std::vector<CraftedEntry>& entries, bool zip64Records)
{
    QByteArray zip;
    QByteArray directory;
    for (const CraftedEntry& entry : entries) {
        // zip.size() is read before the local header is appended, so it is that header's offset.
        directory += CentralHeader(entry, quint64(zip.size()));
        zip += LocalHeader(entry);
    }
    // The central directory starts right after the last local header.
    const auto offset = quint64(zip.size());
    zip += directory;
    if (!zip64Records)
        return zip + EndRecord(entries.size(), quint64(directory.size()), offset);
    return zip + Zip64EndRecords(entries.size(), quint64(directory.size()), offset)
           + EndRecord(0xFFFF, InZip64, InZip64);
}

QString WriteArchive(const QTemporaryDir& dir, const QByteArray& bytes)
{
    const QString path = dir.filePath(QStringLiteral("crafted.zip"));
    test::WriteFile(path, bytes);
    return path;
}

ArchiveEntry Expected(const QString& name, quint64 size, quint64 packedSize, const QByteArray& data)
{
    // The reader is expected to mark a folder by its trailing slash.
    return ArchiveEntry{name, size, packedSize, test::CrcOf(data), name.endsWith(u'/'), {}};
}

TEST(Zip64Archive, ListsAs7zDoes)
{
    CraftedEntry both{"both.rom", "zip64 sizes"};
    both.sizeInZip64 = both.packedSizeInZip64 = true;
    CraftedEntry packedOnly{"packed-only.rom", "only the packed size"};
    packedOnly.packedSizeInZip64 = true;
    CraftedEntry plain{"folder/", ""};
    QTemporaryDir dir;
    const QString path = WriteArchive(dir, CraftZip({both, packedOnly, plain}, true));

    const ArchiveDirectory directory = ZipDirectoryReader::ReadFile(path);
    ASSERT_FALSE(directory.IsRefused()) << directory.RefusalReason().toStdString();
    EXPECT_EQ(directory.Entries(),
              (std::vector<ArchiveEntry>{Expected("both.rom", 11, 11, "zip64 sizes"),
                                         Expected("packed-only.rom", 20, 20, "only the packed size"),
                                         Expected("folder/", 0, 0, "")}));
    std::vector<ArchiveEntry> listed = test::SevenZipCommand::List(path);
    ASSERT_EQ(listed.size(), 3u);
    // 7z shows the folder without its slash and without a CRC. The reader instead gives the CRC of
    // no data, which is 0.
    listed[2].name += u'/';
    listed[2].crc = 0;
    EXPECT_EQ(directory.Entries(), listed);
}

// Sizes past 4 GiB exist only in zip64 fields; no data is needed to declare them.
TEST(Zip64Archive, SizesPastFourGibibytes)
{
    CraftedEntry huge{"huge.rom", ""};
    // Both values exceed 0xFFFFFFFF, so they can exist only in the zip64 extra field: 5368709120
    // and 4294967297.
    huge.size = quint64(5) << 30;
    huge.packedSize = (quint64(4) << 30) + 1;
    huge.sizeInZip64 = huge.packedSizeInZip64 = true;

    const ArchiveDirectory directory = ZipDirectoryReader::ReadBytes(CraftZip({huge}, true));
    ASSERT_EQ(directory.Entries().size(), 1u) << directory.RefusalReason().toStdString();
    EXPECT_EQ(directory.Entries()[0].size, quint64(5) << 30);
    EXPECT_EQ(directory.Entries()[0].packedSize, (quint64(4) << 30) + 1);
}

struct Zip64DamageCase {
    std::string name;
    std::function<void(QByteArray& zip)> damage;
    QString reason;
};

class Zip64DamageCases : public ::testing::TestWithParam<Zip64DamageCase> { };

TEST_P(Zip64DamageCases, IsRefused)
{
    // The base archive has one entry with its size in zip64, plus zip64 records. Each case damages
    // a single field of it.
    CraftedEntry entry{"a.rom", "data"};
    entry.sizeInZip64 = true;
    QByteArray zip = CraftZip({entry}, true);
    GetParam().damage(zip);
    EXPECT_EQ(ZipDirectoryReader::ReadBytes(zip).RefusalReason(), GetParam().reason);
}

// From the end: the end record (22 bytes), the locator (20) and the zip64 end record (56).
constexpr qsizetype LocatorFromEnd = 22 + 20;
// 22 + 20 + 56 = 98 bytes before the end, where the zip64 end record's signature starts.
constexpr qsizetype Zip64RecordFromEnd = LocatorFromEnd + 56;

INSTANTIATE_TEST_SUITE_P(
    Cases, Zip64DamageCases,
    ::testing::Values(
        Zip64DamageCase{
            "RecordAfterItsLocator",
            [](QByteArray& zip) { test::SetLittleEndian(zip, zip.size() - LocatorFromEnd + 8, zip.size(), 8); },
            "the zip64 end of central directory record is damaged"},
        Zip64DamageCase{"RecordWithoutItsSignature",
                        [](QByteArray& zip) { zip[zip.size() - Zip64RecordFromEnd] = 'X'; },
                        "the zip64 end of central directory record is damaged"},
        Zip64DamageCase{"RecordOnAnotherDisk",
                        [](QByteArray& zip) { test::SetLittleEndian(zip, zip.size() - LocatorFromEnd + 4, 1, 4); },
                        "the archive spans several disks"},
        Zip64DamageCase{"DirectoryOffsetPastTheRecord",
                        [](QByteArray& zip) {
                            // Offset 48 in the zip64 record is the directory's offset. Here it is
                            // set to 1 TiB, far past this tiny archive.
                            test::SetLittleEndian(zip, zip.size() - Zip64RecordFromEnd + 48, quint64(1) << 40, 8);
                        },
                        "the central directory lies past the end of the archive"},
        Zip64DamageCase{"EntryCountPastTheLimit",
                        [](QByteArray& zip) {
                            // Offsets 24 and 32 hold the count on this disk and the total count.
                            // Both are set so that each reaches the limit reason.
                            test::SetLittleEndian(zip, zip.size() - Zip64RecordFromEnd + 24, quint64(1) << 40, 8);
                            test::SetLittleEndian(zip, zip.size() - Zip64RecordFromEnd + 32, quint64(1) << 40, 8);
                        },
                        "the archive lists more than 1000000 entries"},
        Zip64DamageCase{"ExtraFieldShorterThanItsSizes",
                        [](QByteArray& zip) {
                            // Starting the search at 40 skips the local header's name, which
                            // begins at 30, and finds the central one. Adding 5 steps over "a.rom"
                            // to the extra field.
                            const qsizetype extra = zip.indexOf("a.rom", 40) + 5;
                            // The extra field's data size goes from 8 to 4 bytes, too few for the
                            // 8-byte size it should hold.
                            test::SetLittleEndian(zip, extra + 2, 4, 2);
                        },
                        "the zip64 sizes of an entry are missing"}),
    test::CaseName());

// Every byte of the upper half as glibc's iconv reads code page 437.
TEST(CodePage437, DecodesAsIconvDoes)
{
    QByteArray upperHalf;
    for (int byte = 0x80; byte <= 0xFF; ++byte)
        upperHalf.append(char(byte));
    const iconv_t converter = iconv_open("UTF-8", "CP437");
    ASSERT_NE(converter, iconv_t(-1));
    // Four bytes per input byte is enough for any UTF-8 output. The unused tail is cut off
    // afterwards using outLeft.
    QByteArray utf8(upperHalf.size() * 4, '\0');
    char* in = upperHalf.data();
    char* out = utf8.data();
    size_t inLeft = size_t(upperHalf.size());
    size_t outLeft = size_t(utf8.size());
    // iconv returns (size_t)-1 when it cannot convert.
    ASSERT_NE(iconv(converter, &in, &inLeft, &out, &outLeft), size_t(-1));
    iconv_close(converter);
    utf8.resize(utf8.size() - qsizetype(outLeft));

    EXPECT_EQ(CodePage437::Decode(upperHalf), QString::fromUtf8(utf8));
}

// The 7z command here passes a name without the flag through as its bytes, so iconv vouches for the
// table instead.
TEST(ZipNames, FlagChoosesUtf8ElseCodePage437)
{
    const QByteArray utf8Name = "Pok\xC3\xA9mon \xE6\x97\xA5.rom";
    CraftedEntry utf8{utf8Name, "u"};
    utf8.flags = Utf8NameFlag;
    // Without the flag, these bytes are read through CodePage437. The expected string at the end
    // is their decoding, not the raw bytes read as UTF-8.
    CraftedEntry cp437{"Pok\x82mon \xE1\x9B.rom", "c"};
    const ArchiveDirectory directory = ZipDirectoryReader::ReadBytes(CraftZip({utf8, cp437}, false));
    ASSERT_EQ(directory.Entries().size(), 2u) << directory.RefusalReason().toStdString();
    EXPECT_EQ(directory.Entries()[0].name, QString::fromUtf8(utf8Name));
    EXPECT_EQ(directory.Entries()[1].name, QString::fromUtf8("Pok\xC3\xA9mon \xC3\x9F\xC2\xA2.rom"));
}

// A comment may hold the end record's signature, and may be as long as its 16-bit length allows.
TEST(ZipComment, EndRecordIsFoundBehindTheLongestComment)
{
    CraftedEntry entry{"a.rom", "data"};
    QByteArray zip = CraftZip({entry}, false);
    QByteArray comment(0xFFFF, 'c');
    // The fake record at offset 100 claims 9 entries. Because it lies after the real record, a
    // backward search meets it first, yet the reader must settle on the real one.
    comment.replace(100, 22, EndRecord(9, 9, 9));
    // The last 2 bytes of the real end record are its comment length. Setting it to 65535 leaves
    // that record exactly as far from the end as the format allows.
    test::SetLittleEndian(zip, zip.size() - 2, quint64(comment.size()), 2);
    zip += comment;

    const ArchiveDirectory directory = ZipDirectoryReader::ReadBytes(zip);
    ASSERT_FALSE(directory.IsRefused()) << directory.RefusalReason().toStdString();
    EXPECT_EQ(directory.Entries(), std::vector<ArchiveEntry>{Expected("a.rom", 4, 4, "data")});
    // One byte more than a comment can hold puts the record out of reach.
    EXPECT_EQ(ZipDirectoryReader::ReadBytes(zip + "x").RefusalReason(), QStringLiteral("not a zip archive"));
}

} // namespace
} // namespace quarvel
