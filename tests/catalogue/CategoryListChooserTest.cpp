/*
 * Tests how the category list is found and chosen at startup. The finder searches a fixed list of
 * folders, first for catver.ini and then for category.ini files. The chooser loads a remembered
 * file, the built-in list, or the first found list that loads. It logs one line per refusal and
 * one per successful load, and it returns the path it used, or an empty string for the built-in
 * list. Every test works in its own temporary folder, where home, the MAME folder and the
 * compressed built-in list live side by side.
 */
#include "catalogue/CategoryListChooser.h"
#include "CategoryFixtures.h"
#include "catalogue/CategoryTable.h"
#include "settings/CategoriesSetting.h"
#include "support/QtPrinters.h"
#include "support/RecordingSinks.h"
#include "support/TestFiles.h"
#include "text/StringList.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quarvel {
namespace {

// A home folder, a MAME folder and the built-in list, all in one temporary folder.
class CategoryListChooserTest : public ::testing::Test {
protected:
    // The built-in list is written compressed with a single category "Built In" holding the
    // machine "builtin", which is what UsesBuiltInList looks for.
    void SetUp() override { test::WriteFile(builtInPath, test::Compress("[Built In]\r\nbuiltin\r\n")); }

    QString Home(const QString& relative) const { return root.filePath(QStringLiteral("home/") + relative); }
    QString MameFolder(const QString& name) const { return root.filePath(QStringLiteral("games/") + name); }

    QString Put(const QString& path, const QByteArray& bytes)
    {
        test::WriteFile(path, bytes);
        return path;
    }

    // A fresh chooser per call, but it shares the fixture's finder, log, table and names, so tests
    // inspect what it left behind.
    QString LoadAtStartup(const CategoriesChoice& remembered)
    {
        CategoryListChooser chooser(builtInPath, finder, log);
        return chooser.LoadAtStartup(remembered, table, names);
    }

    // Only the built-in fixture maps "builtin" to "Built In", so this lookup tells whether that
    // list is the one loaded.
    bool UsesBuiltInList() const { return table.FindCategory(QStringLiteral("builtin")) == QStringLiteral("Built In"); }

    // Declared before the members below because their initializers call root.filePath; moving it
    // later would use an unconstructed folder.
    QTemporaryDir root;
    QString builtInPath = root.filePath(QStringLiteral("genres.z"));
    // The second argument is the MAME executable's path, whose folder "games" becomes the last
    // folder searched.
    CategoryListFinder finder{root.filePath(QStringLiteral("home")), MameFolder(QStringLiteral("mame"))};
    test::RecordingLog log;
    CategoryTable table;
    StringList names = StringList::SortedUnique();
};

const CategoriesChoice NothingChosen{};

TEST_F(CategoryListChooserTest, LooksForCatverThenCategoryInTheUsualFolders)
{
    // Search order is the home folders, most specific first, then the MAME executable's folder.
    EXPECT_EQ(finder.Folders(), QStringList({Home(".mame/folders"), Home(".mame/ini"), Home(".mame"),
                                             root.filePath(QStringLiteral("games"))}));
    const QString sectioned = Put(Home(".mame/folders/category.ini"), test::SectionsFixture);
    const QString nextToMame = Put(MameFolder("catver.ini"), test::CatverFixture);
    const QString inMame = Put(Home(".mame/catver.ini"), test::CatverFixture);
    QDir().mkpath(Home(".mame/ini/catver.ini")); // a folder of that name is no list

    // All catver.ini files in folder order come before any category.ini, and a directory that
    // merely has a list's name is left out.
    EXPECT_EQ(finder.FindLists(), QStringList({inMame, nextToMame, sectioned}));
}

TEST_F(CategoryListChooserTest, NoMameExecutableLeavesItsFolderOut)
{
    // An empty executable path drops the fourth folder and leaves only the three home folders.
    EXPECT_EQ(CategoryListFinder(root.filePath(QStringLiteral("home")), QString()).Folders().size(), 3);
}

TEST_F(CategoryListChooserTest, NothingChosenAndNothingFoundUsesTheBuiltInList)
{
    // An empty return stands for the built-in list; its load gives the only log line, with a
    // timing in milliseconds.
    EXPECT_EQ(LoadAtStartup(NothingChosen), QString());
    EXPECT_TRUE(UsesBuiltInList());
    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Categories parsed \\[\\d+ ms\\]$")).match(log.lines[0]).hasMatch());
}

TEST_F(CategoryListChooserTest, NothingChosenUsesTheFirstListThatLoads)
{
    // This catver.ini is found before the category.ini below because catver files are tried first,
    // so its refusal is logged before the good load.
    const QString junk = Put(Home(".mame/ini/catver.ini"), "just some words\n");
    const QString good = Put(Home(".mame/category.ini"), test::SectionsFixture);

    EXPECT_EQ(LoadAtStartup(NothingChosen), good);
    EXPECT_EQ(table.FindCategory(QStringLiteral("arkanoid")), QStringLiteral("Ball & Paddle / Breakout"));
    // One refusal line and one load line, which counts the fixture's two categories and two
    // machines.
    ASSERT_EQ(log.lines.size(), 2);
    EXPECT_TRUE(log.lines[0].startsWith(QStringLiteral("Category list not loaded: \"%1\"").arg(junk)));
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^Category list \"%1\" loaded: 2 categories, 2 machines \\[\\d+ ms\\]$")
                               .arg(QRegularExpression::escape(good)))
            .match(log.lines[1])
            .hasMatch())
        << log.lines[1].toStdString();
}

TEST_F(CategoryListChooserTest, RememberedFileWinsOverTheUsualPlaces)
{
    Put(Home(".mame/catver.ini"), test::CatverFixture);
    const QString chosen = Put(root.filePath(QStringLiteral("lists/mine.ini")), test::SectionsFixture);
    // The remembered file is used although a catver.ini sits in a searched folder.
    EXPECT_EQ(LoadAtStartup({CategoriesChoice::Source::File, chosen}), chosen);
    EXPECT_EQ(table.FindCategory(QStringLiteral("pacman")), QStringLiteral("Maze / Collect"));
    // zaxxon exists only in the catver fixture, so an empty answer shows that the found list was
    // not loaded as well.
    EXPECT_EQ(table.FindCategory(QStringLiteral("zaxxon")), QString());
}

TEST_F(CategoryListChooserTest, RememberedBuiltInListIsNotReplacedByAFoundOne)
{
    Put(Home(".mame/catver.ini"), test::CatverFixture);
    // A remembered built-in choice returns empty and does not search, even though a usable
    // catver.ini exists.
    EXPECT_EQ(LoadAtStartup({CategoriesChoice::Source::BuiltIn, QString()}), QString());
    EXPECT_TRUE(UsesBuiltInList());
}

TEST_F(CategoryListChooserTest, RememberedFileThatIsGoneFallsBackWithOneLine)
{
    Put(Home(".mame/catver.ini"), test::CatverFixture);
    const QString gone = root.filePath(QStringLiteral("lists/gone.ini"));
    // The missing file yields one "not found" line rather than a refusal; the count of two also
    // includes the built-in list's load line.
    EXPECT_EQ(LoadAtStartup({CategoriesChoice::Source::File, gone}), QString());
    EXPECT_TRUE(UsesBuiltInList());
    ASSERT_EQ(log.lines.size(), 2);
    EXPECT_EQ(log.lines[0], QStringLiteral("Category list \"%1\" not found, using the built-in list").arg(gone));
}

TEST_F(CategoryListChooserTest, RememberedFileThatIsRefusedFallsBack)
{
    // Three bytes including a NUL, so the remembered file exists but is refused as a list.
    const QString bad = Put(root.filePath(QStringLiteral("lists/bad.ini")), QByteArray("\0\1\2", 3));
    EXPECT_EQ(LoadAtStartup({CategoriesChoice::Source::File, bad}), QString());
    EXPECT_TRUE(UsesBuiltInList());
    ASSERT_EQ(log.lines.size(), 2);
    EXPECT_TRUE(log.lines[0].startsWith(QStringLiteral("Category list not loaded: ")));
}

TEST_F(CategoryListChooserTest, RefusedFileKeepsTheCurrentList)
{
    CategoryListChooser chooser(builtInPath, finder, log);
    chooser.LoadBuiltIn(table, names);
    // LoadFile reports the refusal as false, and the table and names still hold the built-in list
    // loaded just before.
    EXPECT_FALSE(chooser.LoadFile(Put(root.filePath(QStringLiteral("empty.ini")), ""), table, names));
    EXPECT_TRUE(UsesBuiltInList());
    EXPECT_EQ(names.Lines(), QStringList({"Built In"}));
}

} // namespace
} // namespace quarvel
