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
    const QByteArray encoded =
        test::SevenZipEncodedHeader(QByteArrayView("\x21"), QByteArrayView(&test::Lzma2DictionaryProperty, 1),
                                    quint64(data.size()), quint64(packedHeader.size()), quint64(header.size()),
                                    test::CrcOf(header));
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
    const ArchiveEntry emptyFile{QStringLiteral("k"), 0, {}, {}, false};
    EXPECT_EQ(directory.Entries(), std::vector<ArchiveEntry>{emptyFile});
}

} // namespace
} // namespace quarvel
