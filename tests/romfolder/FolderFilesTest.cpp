/*
 * Tests FolderFiles, which lists a single folder's entries that match a mask and exposes them by
 * index through Names, Size and IsRegularFile. It never descends into subfolders, and a folder it
 * cannot list gives an empty result. Listed and NamesOf turn a listing into a QStringList for
 * direct comparison, sharing one NoEventPump, while the AttributeTree fixture rebuilds the tree
 * used by the FileFinder tests.
 */
#include "romfolder/FolderFiles.h"
#include "FolderFixtures.h"
#include "reporting/EventPump.h"
#include "support/NamedCases.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quarvel {
namespace {

using test::PrintTo;

// One pump shared by every test here that does not count calls.
NoEventPump noPump;

QStringList NamesOf(const FolderFiles& files)
{
    return QStringList(files.Names().begin(), files.Names().end());
}

// Builds a listing and keeps only the names, in their listed order.
QStringList Listed(const QString& folder, const QString& mask)
{
    return NamesOf(FolderFiles(folder, mask, noPump));
}

// root: .cache/c.7z  .h.7z  A.7Z(5)  b.7z(3)  dir.7z/x.7z  fifo.7z(FIFO)  note.txt  sock.7z(socket)
//   sub/.hs.7z  sub/s.7z  sub/deep/d.7z
class AttributeTree : public ::testing::Test {
protected:
    // The same tree as in the FileFinder tests, so that results can be compared between the two.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        test::WriteFile(Path(".cache/c.7z"), "c");
        test::WriteFile(Path(".h.7z"), "hh");
        test::WriteFile(Path("A.7Z"), "AAAAA");
        test::WriteFile(Path("b.7z"), "bbb");
        test::WriteFile(Path("dir.7z/x.7z"), "x");
        test::MakeFifo(Path("fifo.7z"));
        test::WriteFile(Path("note.txt"), "note");
        test::MakeSocket(Path("sock.7z"));
        test::WriteFile(Path("sub/.hs.7z"), "h");
        test::WriteFile(Path("sub/s.7z"), "s");
        test::WriteFile(Path("sub/deep/d.7z"), "d");
    }

    QString Root() const { return dir.path(); }
    QString Path(const char* relative) const { return dir.filePath(QString::fromUtf8(relative)); }

    QTemporaryDir dir;
};

// The match takes every entry listed, the scan only the regular files among them.
TEST_F(AttributeTree, ListsHiddenAndSystemEntriesButNoFoldersNorSubfolders)
{
    test::MakeLink(Path("b.7z"), Path("link.7z"));
    test::MakeLink(Path("gone.7z"), Path("dangling.7z"));
    test::MakeLink(Path("sub"), Path("sublink.7z"));

    // Names, Size and IsRegularFile share one index. link.7z reports b.7z's three bytes and is
    // regular; the FIFO and socket are listed with size 0 and are not regular. dir.7z, sublink.7z
    // and dangling.7z are left out.
    FolderFiles files(Root(), QStringLiteral("*.7Z"), noPump);

    EXPECT_EQ(NamesOf(files), QStringList({".h.7z", "A.7Z", "b.7z", "fifo.7z", "link.7z", "sock.7z"}));
    std::vector<qint64> sizes;
    std::vector<bool> regular;
    for (std::size_t i = 0; i < files.Names().size(); ++i) {
        sizes.push_back(files.Size(i));
        regular.push_back(files.IsRegularFile(i));
    }
    EXPECT_EQ(sizes, std::vector<qint64>({2, 5, 3, 0, 3, 0}));
    EXPECT_EQ(regular, std::vector<bool>({true, true, true, false, true, false}));
}

TEST_F(AttributeTree, TrailingDelimiterOrNotListsTheSameFolder)
{
    // A trailing "/" must list the same folder as the bare path.
    EXPECT_EQ(Listed(Root(), QStringLiteral("*")), Listed(Root() + QStringLiteral("/"), QStringLiteral("*")));
    EXPECT_TRUE(Listed(Root(), QStringLiteral("*")).contains(QStringLiteral("note.txt")));
}

TEST(FolderFiles, EmptyFolderListsTheRoot)
{
    // An empty folder name lists "/".
    EXPECT_EQ(Listed(QString(), QStringLiteral("*")), Listed(QStringLiteral("/"), QStringLiteral("*")));
}

TEST(FolderFiles, AFolderThatCannotBeListedHasNoFiles)
{
    QTemporaryDir dir;
    test::WriteFile(dir.filePath(QStringLiteral("file.7z")), "data");
    const QStringList folders = {dir.filePath(QStringLiteral("missing")), dir.filePath(QStringLiteral("file.7z")),
                                 dir.filePath(QStringLiteral("missing/deeper/"))};
    for (const QString& folder : folders) {
        test::CountingPump pump;
        // Even on failure, the pump runs once.
        EXPECT_TRUE(FolderFiles(folder, QStringLiteral("*"), pump).Names().empty()) << folder.toStdString();
        EXPECT_EQ(pump.calls, 1);
    }
}

// Large folders have their entries' stats taken on several threads at once.
TEST(FolderFiles, SizesStayWithTheirEntriesInALargeFolder)
{
    QTemporaryDir dir;
    constexpr int Files = 9000;
    const auto numbered = [&dir](char prefix, int i) {
        return dir.filePath(QStringLiteral("%1%2.7z").arg(QLatin1Char(prefix)).arg(i, 5, 10, QLatin1Char('0')));
    };
    for (int i = 0; i < Files; ++i)
        test::WriteFile(numbered('f', i), QByteArray(i % 251, 'x'));
    for (int i = 0; i < Files; i += 1000)
        test::MakeLink(numbered('f', i), numbered('l', i));

    // Names are in sorted order, so the 9000 "f" files come first and the nine "l" links follow,
    // matching the front-letter check below.
    FolderFiles files(dir.path(), QStringLiteral("*.7z"), noPump);

    ASSERT_EQ(files.Names().size(), std::size_t(Files + Files / 1000));
    for (std::size_t i = 0; i < files.Names().size(); ++i) {
        const QString& name = files.Names()[i];
        EXPECT_EQ(name.front(), i < std::size_t(Files) ? u'f' : u'l') << i;
        EXPECT_EQ(files.Size(i), name.mid(1, 5).toInt() % 251) << name.toStdString();
    }
}

TEST(FolderFiles, LinksCountAsTheirTargets)
{
    QTemporaryDir dir;
    test::WriteFile(dir.filePath(QStringLiteral("real.7z")), "1234567");
    test::MakeLink(dir.filePath(QStringLiteral("real.7z")), dir.filePath(QStringLiteral("tolink.7z")));
    test::MakeLink(dir.filePath(QStringLiteral("gone.7z")), dir.filePath(QStringLiteral("dangling.7z")));
    test::WriteFile(dir.filePath(QStringLiteral("sub/s.7z")), "s");
    test::MakeLink(dir.filePath(QStringLiteral("sub")), dir.filePath(QStringLiteral("dirlink.7z")));

    // dangling.7z and the folder link dirlink.7z match the mask but are not files, so neither is
    // listed.
    FolderFiles files(dir.path(), QStringLiteral("*.7z"), noPump);

    EXPECT_EQ(NamesOf(files), QStringList({"real.7z", "tolink.7z"}));
    EXPECT_EQ(files.Size(0), 7);
    EXPECT_EQ(files.Size(1), 7);
    // A link to a regular file counts as a regular file.
    EXPECT_TRUE(files.IsRegularFile(1));
}

struct MaskCase {
    const char* name;
    const char* mask;
    QStringList expected;
};

class MaskCases : public ::testing::TestWithParam<MaskCase> { };

// Same names and expectations as the FindFiles mask cases, so the two matchers are held to one
// rule.
TEST_P(MaskCases, MatchesWildcardsIgnoringLetterCase)
{
    QTemporaryDir dir;
    for (const char* name : {"Pac.7Z", "PacMan.ZIP", "pacman.7z", "x", "\u00c9CLAIR.7z", "\u00e9clair.zip"})
        test::WriteFile(dir.filePath(QString::fromUtf8(name)), "x");

    EXPECT_EQ(Listed(dir.path(), QString::fromUtf8(GetParam().mask)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    FolderFiles, MaskCases,
    ::testing::Values(MaskCase{"Extension", "*.zip", {"PacMan.ZIP", "\u00e9clair.zip"}},
                      MaskCase{"UpperExtension", "*.7Z", {"Pac.7Z", "pacman.7z", "\u00c9CLAIR.7z"}},
                      MaskCase{"Stem", "PACMAN.*", {"PacMan.ZIP", "pacman.7z"}},
                      MaskCase{"Questions", "pac???.?z", {"pacman.7z"}}, MaskCase{"OneCharacter", "?", {"x"}},
                      MaskCase{"TwoStars", "p*n*", {"PacMan.ZIP", "pacman.7z"}},
                      MaskCase{"NonAsciiLetterCase", "\u00e9CLAIR.*", {"\u00c9CLAIR.7z", "\u00e9clair.zip"}},
                      MaskCase{"WholeName", "x", {"x"}}, MaskCase{"NoMatch", "*.rar", {}}, MaskCase{"Empty", "", {}}),
    test::CaseName());

} // namespace
} // namespace quarvel
