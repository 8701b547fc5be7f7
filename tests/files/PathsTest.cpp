/*
 * Checks the path helpers of files/Paths.h by example. It covers slash handling, pulling the
 * extension, folder and name out of a path, building and splitting FolderFile values, checking
 * archive base names, and checking folder and file existence on a temporary tree that holds a
 * link, a broken link and a fifo.
 */
#include "files/Paths.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace quarvel {
namespace {

TEST(Paths, AddSlash)
{
    // An empty path gives "/". A trailing slash is added only when one is missing.
    EXPECT_EQ(AddSlash(QString()), QStringLiteral("/"));
    EXPECT_EQ(AddSlash(QStringLiteral("/roms")), QStringLiteral("/roms/"));
    EXPECT_EQ(AddSlash(QStringLiteral("/roms/")), QStringLiteral("/roms/"));
}

TEST(Paths, ExtensionIsTakenAfterTheLastDelimiterOnly)
{
    // The extension keeps its dot and comes only after the last dot. So "list.tar.xml" gives
    // ".xml", and a dot in a folder name such as "games.d" gives no extension.
    EXPECT_EQ(ExtractFileExt(QStringLiteral("/games/MAME.EXE")), QStringLiteral(".EXE"));
    EXPECT_EQ(ExtractFileExt(QStringLiteral("/games/list.tar.xml")), QStringLiteral(".xml"));
    EXPECT_EQ(ExtractFileExt(QStringLiteral("/games.d/mame")), QString());
    EXPECT_EQ(ExtractFileExt(QStringLiteral("mame")), QString());
    // The folder part keeps its trailing slash, and a bare name has an empty folder part.
    EXPECT_EQ(ExtractFilePath(QStringLiteral("/games/mame")), QStringLiteral("/games/"));
    EXPECT_EQ(ExtractFilePath(QStringLiteral("mame")), QString());
    EXPECT_EQ(ExtractFileName(QStringLiteral("/games/mame")), QStringLiteral("mame"));
}

// The source folder text is taken as it is and the destination folder with its delimiter, and
// the folder of either is where the joined path's folder part ends.
TEST(Paths, AFileInAFolderKeepsTheFolderWhereThePathsFolderPartEnds)
{
    // Flattens a FolderFile into folder and name so the results can be compared as lists.
    const auto parts = [](const FolderFile& file) { return QStringList{file.folder, file.name}; };
    EXPECT_EQ(parts(InFolderText(QStringLiteral("/roms/"), QStringLiteral("a.7z"))), QStringList({"/roms/", "a.7z"}));
    // InFolderText joins without adding a slash: "/roms" + "a.7z" becomes "/romsa.7z". Its last
    // slash is the first character, so the folder is "/" and the name is "romsa.7z".
    EXPECT_EQ(parts(InFolderText(QStringLiteral("/roms"), QStringLiteral("a.7z"))), QStringList({"/", "romsa.7z"}));
    EXPECT_EQ(parts(InFolderText(QString(), QStringLiteral("a.7z"))), QStringList({"", "a.7z"}));
    // InFolder adds the delimiter only when it is missing, so "/out" and "/out/" give the same
    // folder.
    EXPECT_EQ(parts(InFolder(QStringLiteral("/out"), QStringLiteral("a.7z"))), QStringList({"/out/", "a.7z"}));
    EXPECT_EQ(parts(InFolder(QStringLiteral("/out/"), QStringLiteral("a.7z"))), QStringList({"/out/", "a.7z"}));
    EXPECT_EQ(parts(SplitPath(QStringLiteral("/roms/a.7z"))), QStringList({"/roms/", "a.7z"}));
    EXPECT_EQ(parts(SplitPath(QStringLiteral("a.7z"))), QStringList({"", "a.7z"}));
    EXPECT_EQ(PathOf(InFolderText(QStringLiteral("/roms"), QStringLiteral("a.7z"))), QStringLiteral("/romsa.7z"));
    EXPECT_EQ(PathOf(InFolder(QStringLiteral("/out"), QStringLiteral("a.7z"))), QStringLiteral("/out/a.7z"));
}

TEST(Paths, ArchiveBaseNameIsOneFileNameWithRoomForItsExtension)
{
    // U+00E9 takes two bytes in UTF-8, so the length limit is counted in encoded bytes rather than
    // in characters.
    const QString e = QString(QChar(0xE9));
    EXPECT_TRUE(IsArchiveBaseName(u"pacman"));
    EXPECT_TRUE(IsArchiveBaseName(u"...a"));
    EXPECT_TRUE(IsArchiveBaseName(QString(251, u'n')));
    EXPECT_FALSE(IsArchiveBaseName(QString(252, u'n')));
    // 125 copies of two bytes plus one byte gives 251, the largest length accepted. 126 copies
    // gives 252, which is refused.
    EXPECT_TRUE(IsArchiveBaseName(e.repeated(125) + u'n')); // 251 bytes in UTF-8
    EXPECT_FALSE(IsArchiveBaseName(e.repeated(126))); // 252 bytes
    // Rejected names: empty, "." and "..", names with a slash, backslash or colon, and names with
    // control characters (tab, NUL, DEL).
    for (const QString& name : {QString(), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("a/b"),
                                QStringLiteral("a\\b"), QStringLiteral("c:b"), QStringLiteral("tab\there"),
                                QStringLiteral("x") + QChar(u'\0'), QStringLiteral("del") + QChar(0x7F)})
        EXPECT_FALSE(IsArchiveBaseName(name)) << name.toStdString();
}

TEST(Paths, FolderAndFileTests)
{
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("roms"));
    const QString file = root.filePath(QStringLiteral("roms/pacman.7z"));
    test::WriteFile(file, "x");
    // "link" points at the roms folder, and "broken" points at "gone", which is never made.
    ASSERT_TRUE(QFile::link(folder, root.filePath(QStringLiteral("link"))));
    ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("gone")), root.filePath(QStringLiteral("broken"))));
    ASSERT_EQ(mkfifo(QFile::encodeName(root.filePath(QStringLiteral("roms/fifo.7z"))).constData(), 0600), 0);

    EXPECT_TRUE(FolderExists(folder));
    EXPECT_TRUE(FolderExists(folder + QStringLiteral("/")));
    // FolderExists follows a link to a folder and returns false for a broken link, a regular file
    // or an empty path.
    EXPECT_TRUE(FolderExists(root.filePath(QStringLiteral("link"))));
    EXPECT_FALSE(FolderExists(root.filePath(QStringLiteral("broken"))));
    EXPECT_FALSE(FolderExists(file));
    EXPECT_FALSE(FolderExists(QString()));

    EXPECT_TRUE(FileExistsInFolder(file));
    // A fifo counts as a file in a folder. A folder does not count, and neither does a path whose
    // folder is missing.
    EXPECT_TRUE(FileExistsInFolder(root.filePath(QStringLiteral("roms/fifo.7z"))));
    EXPECT_FALSE(FileExistsInFolder(folder));
    EXPECT_FALSE(FileExistsInFolder(root.filePath(QStringLiteral("roms/none.7z"))));
    EXPECT_FALSE(FileExistsInFolder(root.filePath(QStringLiteral("nofolder/pacman.7z"))));
    // A bare name has no folder part, even when the file is in the working folder.
    const QString previous = QDir::currentPath();
    // The working folder is switched to the file's folder and set back afterwards, so the bare
    // name would be found if bare names were resolved against it.
    QDir::setCurrent(folder);
    EXPECT_FALSE(FileExistsInFolder(QStringLiteral("pacman.7z")));
    QDir::setCurrent(previous);
}

} // namespace
} // namespace quarvel
