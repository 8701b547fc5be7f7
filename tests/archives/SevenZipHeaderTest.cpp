// 7z headers the 7z command does not write: packed with LZMA2, or telling of nothing.
#include "ArchiveBytes.h"
#include "ArchiveReaders.h"
#include "SevenZipCommand.h"
#include "support/QtPrinters.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quarvel {
namespace {

// The 7z command packs its headers with LZMA only: this archive is its plain-header one with that
// header packed by LZMA2 behind the data, as another writer may store it.
TEST(SevenZipHeader, PackedWithLzma2ListsAsThePlainOne)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("tree"));
    test::WriteFile(folder + QStringLiteral("/a.txt"), "hello");
    test::WriteFile(folder + QStringLiteral("/sub/b.txt"), "world, world");
    test::WriteFile(folder + QStringLiteral("/empty.bin"), "");
    const QString plainPath = dir.filePath(QStringLiteral("plain.7z"));
    test::SevenZipCommand::AddFolder(plainPath, folder, {QStringLiteral("-t7z"), QStringLiteral("-mhc=off")});
    const QByteArray plain = test::ReadFile(plainPath);

    const QByteArray header = test::SevenZipHeaderOf(plain);
    const QByteArray data = test::SevenZipPackedStreamsOf(plain);
    const QByteArray packedHeader = test::RawLzma2(header);
    const QByteArray encoded = test::SevenZipEncodedHeader(
        QByteArrayView("\x21"), QByteArrayView(&test::Lzma2DictionaryProperty, 1), quint64(data.size()),
        quint64(packedHeader.size()), quint64(header.size()), test::CrcOf(header));
    const QString lzma2Path = dir.filePath(QStringLiteral("lzma2.7z"));
    test::WriteFile(lzma2Path, test::SevenZipArchive(data + packedHeader, encoded));

    const ArchiveDirectory directory = SevenZipDirectoryReader::ReadFile(lzma2Path);
    ASSERT_FALSE(directory.IsRefused()) << directory.RefusalReason().toStdString();
    EXPECT_EQ(directory, SevenZipDirectoryReader::ReadFile(plainPath));
    EXPECT_EQ(directory.Entries(), test::SevenZipCommand::List(lzma2Path));
}

TEST(SevenZipHeader, SignatureHeaderAloneIsAnArchiveOfNothing)
{
    const ArchiveDirectory directory = SevenZipDirectoryReader::ReadBytes(test::SevenZipArchive({}, {}));
    EXPECT_FALSE(directory.IsRefused()) << directory.RefusalReason().toStdString();
    EXPECT_TRUE(directory.Entries().empty());
}

// An anti item only marks a file for deletion when an update is applied: it is no entry.
TEST(SevenZipHeader, AntiItemsAreLeftOut)
{
    // Two files without data: "k" an empty file, "x" an anti item.
    static const char bytes[] = "\x01\x05\x02"
                                "\x0E\x01\xC0"
                                "\x0F\x01\x80"
                                "\x10\x01\x40"
                                "\x11\x09\x00k\x00\x00\x00x\x00\x00\x00"
                                "\x00\x00";
    const QByteArray header(bytes, sizeof bytes - 1);
    const ArchiveDirectory directory = SevenZipDirectoryReader::ReadBytes(test::SevenZipArchive({}, header));
    ASSERT_FALSE(directory.IsRefused()) << directory.RefusalReason().toStdString();
    const ArchiveEntry emptyFile{QStringLiteral("k"), 0, {}, {}, false, {}};
    EXPECT_EQ(directory.Entries(), std::vector<ArchiveEntry>{emptyFile});
}

// A plain header of empty files named by these names, and the names' UTF-16 as the header holds them.
QByteArray EmptyFilesHeader(const QStringList& names)
{
    QByteArray utf16(1, '\0');
    for (const QString& name : names) {
        for (const QChar c : name)
            test::AppendLittleEndian(utf16, c.unicode(), 2);
        utf16 += QByteArray(2, '\0');
    }
    const QByteArray allSet((names.size() + 7) / 8, char(0xFF));
    QByteArray header = "\x01\x05" + test::SevenZipNumber(quint64(names.size()));
    for (const char property : {'\x0E', '\x0F'})
        header += property + test::SevenZipNumber(quint64(allSet.size())) + allSet;
    return header + "\x11" + test::SevenZipNumber(quint64(utf16.size())) + utf16 + QByteArray(2, '\0');
}

TEST(SevenZipHeader, LongestNameIsReadAndOneMoreIsRefused)
{
    const QString longest(0xFFFF, u'n');
    const ArchiveDirectory directory = SevenZipDirectoryReader::ReadBytes(
        test::SevenZipArchive({}, EmptyFilesHeader({longest})));
    ASSERT_EQ(directory.Entries().size(), 1u) << directory.RefusalReason().toStdString();
    EXPECT_EQ(directory.Entries()[0].name, longest);

    EXPECT_EQ(SevenZipDirectoryReader::ReadBytes(test::SevenZipArchive({}, EmptyFilesHeader({longest + u'n'})))
                  .RefusalReason(),
              QStringLiteral("an entry's name is longer than 65535 characters"));
}

// A header that decodes to more than the dictionary a thread keeps, then a small one on the same thread.
TEST(SevenZipHeader, LargeDecodedHeaderThenSmallOne)
{
    QStringList names;
    for (int i = 0; i < 40; ++i)
        names.append(QStringLiteral("%1").arg(i, 30000, 10, QChar(u'0')));
    const QByteArray header = EmptyFilesHeader(names);
    ASSERT_GT(header.size(), 2 << 20);
    const QByteArray packed = test::RawLzma2(header);
    const QByteArray encoded = test::SevenZipEncodedHeader(
        QByteArrayView("\x21"), QByteArrayView(&test::Lzma2DictionaryProperty, 1), 0, quint64(packed.size()),
        quint64(header.size()), test::CrcOf(header));

    const ArchiveDirectory large = SevenZipDirectoryReader::ReadBytes(test::SevenZipArchive(packed, encoded));
    ASSERT_EQ(large.Entries().size(), 40u) << large.RefusalReason().toStdString();
    EXPECT_EQ(large.Entries().back().name, names.back());

    const QByteArray smallHeader = EmptyFilesHeader({QStringLiteral("small")});
    const QByteArray smallPacked = test::RawLzma2(smallHeader);
    const ArchiveDirectory small = SevenZipDirectoryReader::ReadBytes(test::SevenZipArchive(
        smallPacked, test::SevenZipEncodedHeader(
                         QByteArrayView("\x21"), QByteArrayView(&test::Lzma2DictionaryProperty, 1), 0,
                         quint64(smallPacked.size()), quint64(smallHeader.size()), test::CrcOf(smallHeader))));
    ASSERT_EQ(small.Entries().size(), 1u) << small.RefusalReason().toStdString();
    EXPECT_EQ(small.Entries()[0].name, QStringLiteral("small"));
}

} // namespace
} // namespace quarvel
