// Real archives made by the 7z command, listed by the readers and compared with what 7z lists.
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
#include <vector>

namespace quarvel {
namespace {

using test::PrintTo;

// A file of the tree to archive; a path that ends in "/" is an empty folder.
struct TreeFile {
    // Relative to the tree's folder; for a folder entry, Bytes are not written.
    QString Path;
    QByteArray Bytes;
};

using Tree = std::vector<TreeFile>;

// Bytes no compressor can shrink, so an archive of them is as large as they are.
QByteArray NoiseBytes(qsizetype size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes) {
        // Each step updates the state linearly and keeps its top byte, so the same seed and size
        // give the same bytes on every run.
        seed = seed * 1664525u + 1013904223u;
        byte = char(seed >> 24);
    }
    return bytes;
}

Tree SmallTree()
{
    // Covers an empty file, nested folders, a noise file and an empty folder.
    return {{"a.txt", "hello"},
            {"empty.bin", ""},
            {"sub/b.txt", "world, world"},
            {"sub/deeper/c.dat", NoiseBytes(1000, 1)},
            {"emptydir/", ""}};
}

Tree NonAsciiTree()
{
    // Non-ASCII names for files and for folders, including one empty folder.
    return {{QString::fromUtf8("Pok\xC3\xA9mon \xC3\xBC.txt"), "one"},
            {QString::fromUtf8("\xE6\x97\xA5\xE6\x9C\xAC/\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB.bin"), "two"},
            {QString::fromUtf8("\xF0\x9F\x8E\xAE game.rom"), "three"},
            {QString::fromUtf8("\xC3\x86r\xC3\xB8/"), ""}};
}

Tree ManyFiles()
{
    Tree tree;
    // 500 files named f000 to f499; those whose index divides by 7 are empty, and the others hold
    // 3*i noise bytes, so f010 holds 30.
    for (int i = 0; i < 500; ++i)
        tree.push_back(
            {QStringLiteral("f%1.bin").arg(i, 3, 10, QChar(u'0')), NoiseBytes(i % 7 == 0 ? 0 : i * 3, quint32(i))});
    return tree;
}

// Enough entries that the zip central directory outgrows the 64 KiB tail read with the end record.
Tree ManyLongNames()
{
    Tree tree;
    // 1500 files sharing one folder, with names long enough to make the directory large.
    for (int i = 0; i < 1500; ++i)
        tree.push_back(
            {QStringLiteral("a-folder-with-a-long-name/a-file-with-a-long-name-%1.rom").arg(i), QByteArray::number(i)});
    return tree;
}

Tree LargerThanTheTail()
{
    // 200 KiB of noise, so stored data alone exceeds 64 KiB.
    return {{"big.bin", NoiseBytes(200 * 1024, 7)}, {"small.txt", "small"}};
}

Tree EmptyFilesAndFolders()
{
    return {{"a.empty", ""}, {"b.empty", ""}, {"folder/", ""}, {"folder/inner/", ""}};
}

// An x86 program, so that the BCJ2 filter has something to do.
Tree Program()
{
    return {{"true", test::ReadFile(QStringLiteral("/bin/true"))}, {"readme.txt", "a program"}};
}

struct ListingCase {
    // name labels the case, switches go to the 7z command, and tree builds the files afresh for
    // each test.
    std::string name;
    QString archiveName;
    QStringList switches;
    std::function<Tree()> tree;
};

void MakeTree(const QString& folder, const Tree& tree)
{
    // The root is created first, so the folder exists even for an empty tree.
    QDir().mkpath(folder);
    for (const TreeFile& file : tree) {
        if (file.Path.endsWith(u'/'))
            QDir().mkpath(folder + u'/' + file.Path);
        else
            test::WriteFile(folder + u'/' + file.Path, file.Bytes);
    }
}

// 7z shows a zip folder's name without its "/", and no CRC for it.
std::vector<ArchiveEntry> AsSevenZipShowsThem(std::vector<ArchiveEntry> entries)
{
    // Only folder entries change; file entries pass through untouched.
    for (ArchiveEntry& entry : entries) {
        if (!entry.isFolder)
            continue;
        if (entry.name.endsWith(u'/'))
            entry.name.chop(1);
        entry.crc.reset();
    }
    return entries;
}

class ArchiveListingCases : public ::testing::TestWithParam<ListingCase> {
protected:
    QString MakeArchive()
    {
        // The tree is built under "tree" in this test's own temporary folder, then archived with
        // the case's switches.
        const QString folder = dir.filePath(QStringLiteral("tree"));
        MakeTree(folder, GetParam().tree());
        const QString archive = dir.filePath(GetParam().archiveName);
        test::SevenZipCommand::AddFolder(archive, folder, GetParam().switches);
        return archive;
    }

    // Removed with the fixture, taking the tree and archive with it after each test.
    QTemporaryDir dir;
};

TEST_P(ArchiveListingCases, ListsWhat7zLists)
{
    const QString archive = MakeArchive();
    const ArchiveDirectory directory = test::ReadArchiveFile(archive);
    // A refusal stops the test and prints its reason.
    ASSERT_FALSE(directory.IsRefused()) << directory.RefusalReason().toStdString();
    // Folders are reshaped to 7z's display first, then the whole lists are compared, order
    // included.
    EXPECT_EQ(AsSevenZipShowsThem(directory.Entries()), test::SevenZipCommand::List(archive));
}

TEST_P(ArchiveListingCases, BytesInMemoryListAsTheFileDoes)
{
    const QString archive = MakeArchive();
    // Reading the archive from memory must give the same directory as reading it from disk.
    EXPECT_EQ(test::ReadArchiveBytes(archive, test::ReadFile(archive)), test::ReadArchiveFile(archive));
}

// Zip and 7z cases vary compression level, solidity, header compression, encrypted data with
// readable headers, filter chains and BCJ2, over trees of different shapes and sizes.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArchiveListingCases,
    ::testing::Values(
        ListingCase{"ZipDeflated", "t.zip", {"-tzip"}, SmallTree},
        ListingCase{"ZipStored", "t.zip", {"-tzip", "-mx0"}, SmallTree},
        ListingCase{"ZipNonAsciiNames", "t.zip", {"-tzip"}, NonAsciiTree},
        ListingCase{"ZipManyFiles", "t.zip", {"-tzip"}, ManyFiles},
        ListingCase{"ZipDirectoryLargerThanTheTail", "t.zip", {"-tzip", "-mx0"}, ManyLongNames},
        ListingCase{"ZipLargerThanTheTail", "t.zip", {"-tzip", "-mx0"}, LargerThanTheTail},
        ListingCase{"ZipEncryptedData", "t.zip", {"-tzip", "-pSecret"}, SmallTree},
        ListingCase{"SevenZipLzma2Solid", "t.7z", {"-t7z", "-m0=LZMA2", "-ms=on"}, SmallTree},
        ListingCase{"SevenZipLzmaNotSolid", "t.7z", {"-t7z", "-m0=LZMA", "-ms=off"}, SmallTree},
        ListingCase{"SevenZipPlainHeaderSolid", "t.7z", {"-t7z", "-mhc=off", "-ms=on"}, SmallTree},
        ListingCase{"SevenZipPlainHeaderNotSolid", "t.7z", {"-t7z", "-mhc=off", "-ms=off", "-m0=LZMA"}, SmallTree},
        ListingCase{"SevenZipNonAsciiNames", "t.7z", {"-t7z"}, NonAsciiTree},
        ListingCase{"SevenZipManyFilesSolid", "t.7z", {"-t7z", "-ms=on"}, ManyFiles},
        ListingCase{"SevenZipManyFilesNotSolid", "t.7z", {"-t7z", "-ms=off", "-mhc=off"}, ManyFiles},
        ListingCase{"SevenZipManyLongNames", "t.7z", {"-t7z"}, ManyLongNames},
        ListingCase{"SevenZipOnlyEmptyFilesAndFolders", "t.7z", {"-t7z"}, EmptyFilesAndFolders},
        ListingCase{"SevenZipStoredLargerThanTheTail", "t.7z", {"-t7z", "-mx0"}, LargerThanTheTail},
        ListingCase{"SevenZipFilterChain", "t.7z", {"-t7z", "-m0=Delta:4", "-m1=LZMA2"}, SmallTree},
        ListingCase{"SevenZipBcj2", "t.7z", {"-t7z", "-mf=BCJ2"}, Program},
        ListingCase{"SevenZipEncryptedDataPlainHeader", "t.7z", {"-t7z", "-pSecret", "-mhe=off"}, SmallTree}),
    test::CaseName());

// Deleting every entry leaves what 7z writes for an archive of nothing.
class EmptiedArchiveCases : public ::testing::TestWithParam<ListingCase> { };

TEST_P(EmptiedArchiveCases, ListsNoEntries)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("tree"));
    MakeTree(folder, GetParam().tree());
    const QString archive = dir.filePath(GetParam().archiveName);
    test::SevenZipCommand::AddFolder(archive, folder, GetParam().switches);
    // With -r, every entry matching "*" is deleted, in folders too.
    test::SevenZipCommand::Delete(archive, QStringLiteral("*"), {QStringLiteral("-r")});

    const ArchiveDirectory directory = test::ReadArchiveFile(archive);
    // An emptied archive must still be read without refusal and list nothing.
    EXPECT_FALSE(directory.IsRefused()) << directory.RefusalReason().toStdString();
    EXPECT_TRUE(directory.Entries().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, EmptiedArchiveCases,
                         ::testing::Values(ListingCase{"Zip", "t.zip", {"-tzip"}, SmallTree},
                                           ListingCase{"SevenZip", "t.7z", {"-t7z"}, SmallTree}),
                         test::CaseName());

} // namespace
} // namespace quarvel
