/*
 * Tests CategoryTable built from compressed sectioned lists and from decoded catver text. A build
 * fills a list of machine and category pairs in file order and replaces the sorted unique category
 * names. The table then answers FindCategory by exact name apart from ASCII letter case, with the
 * first entry in file order winning. A failed build throws and keeps both the previous table and
 * the names, and AssignCategories writes the table's answer into every rom of a RomTable.
 */
#include "catalogue/CategoryTable.h"
#include "CategoryFixtures.h"
#include "base/QuarvelError.h"
#include "support/NamedCases.h"
#include "support/TestFiles.h"
#include "text/StringList.h"
#include "text/TextLines.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quarvel {
namespace {

using test::PrintTo;

// Packs the edge cases into one list: a settings section whose names belong to no category,
// [ROOT_FOLDER] that does not end the Maze section, brackets inside a header, a ";" line kept as a
// name, the same section twice and a last line without a break.
const QByteArray Fixture = "[FOLDER_SETTINGS]\r\n"
                           "RootFolderIcon mame\r\n"
                           "orphan\r\n"
                           "\r\n"
                           "[Maze / Collect]\r\n"
                           "pacman\r\n"
                           "[ROOT_FOLDER]\r\n"
                           "mspacman\r\n"
                           "\r\n"
                           "x[Shoot[er]] y\r\n"
                           "galaga\r\n"
                           ";comment\r\n"
                           "PacMan\r\n"
                           "\r\n"
                           "[Maze / Collect]\r\n"
                           "ladybug\r\n"
                           "[Ball & Paddle]\r\n"
                           "pong";

TEST(CategoryTable, BuildsTheTableAndTheSortedNames)
{
    CategoryTable table;
    StringList names = StringList::SortedUnique();
    names.Add(QStringLiteral("stale"));
    // Build takes the compressed bytes; the "stale" name added beforehand must be gone afterwards,
    // so the names are replaced, not merged.
    table.Build(test::Compress(Fixture), names);

    // "x[Shoot[er]] y" yields "xShooter y": the brackets are dropped and the other characters
    // kept.
    EXPECT_EQ(names.Lines(), QStringList({"Ball & Paddle", "Maze / Collect", "xShooter y"}));
    // Seven entries: pacman, mspacman, galaga, ;comment, PacMan, ladybug, pong; the settings
    // section's two lines are not among them.
    ASSERT_EQ(table.GenreList().size(), 7u);
    EXPECT_EQ(table.GenreList()[1].RomName, QStringLiteral("mspacman")); // after [ROOT_FOLDER], still Maze
    EXPECT_EQ(table.GenreList()[1].Category, QStringLiteral("Maze / Collect"));
    EXPECT_EQ(table.GenreList()[3].RomName, QStringLiteral(";comment"));
}

struct Lookup {
    const char* name;
    const char* rom;
    const char* category;
};

class FindCategoryCases : public ::testing::TestWithParam<Lookup> { };

TEST_P(FindCategoryCases, MatchesTheFrontToBackScan)
{
    CategoryTable table;
    StringList names = StringList::SortedUnique();
    table.Build(test::Compress(Fixture), names);
    // The cases cover case folding, a second section with the same name, a last line with no
    // break, and names that must find nothing, such as a trailing space, the settings section's
    // name and the empty name.
    EXPECT_EQ(table.FindCategory(QString::fromLatin1(GetParam().rom)), QString::fromLatin1(GetParam().category));
}

INSTANTIATE_TEST_SUITE_P(Cases, FindCategoryCases,
                         ::testing::Values(Lookup{"FirstInFileOrderWins", "pacman", "Maze / Collect"},
                                           Lookup{"AsciiCaseIgnored", "PACMAN", "Maze / Collect"},
                                           Lookup{"SecondSectionOfAName", "ladybug", "Maze / Collect"},
                                           Lookup{"CategoryWithInnerBlank", "galaga", "xShooter y"},
                                           Lookup{"LastLineWithoutABreak", "pong", "Ball & Paddle"},
                                           Lookup{"TrailingSpaceFindsNothing", "pacman ", ""},
                                           Lookup{"NameBeforeTheFirstCategory", "orphan", ""},
                                           Lookup{"EmptyName", "", ""}),
                         test::CaseName());

TEST(CategoryTable, EmptyTableFindsNothing)
{
    EXPECT_EQ(CategoryTable().FindCategory(QStringLiteral("pacman")), QString());
}

TEST(CategoryTable, DataThatDoesNotInflateKeepsTheTable)
{
    CategoryTable table;
    StringList names = StringList::SortedUnique();
    table.Build(test::Compress(Fixture), names);
    // Both an empty input and one that has lost its last four bytes fail to inflate.
    EXPECT_THROW(table.Build(QByteArray(), names), QuarvelError);
    EXPECT_THROW(table.Build(test::Compress(Fixture).chopped(4), names), QuarvelError);
    // The table built before the failed calls still answers, and still has three names.
    EXPECT_EQ(table.FindCategory(QStringLiteral("pong")), QStringLiteral("Ball & Paddle"));
    EXPECT_EQ(names.Count(), 3);
}

TEST(CategoryTable, RealThirdPartyList)
{
    QUARVEL_SKIP_WITHOUT_SHARED_DATA(realList, QStringLiteral("category-0.214.ini"));
    CategoryTable table;
    StringList names = StringList::SortedUnique();
    table.Build(test::Compress(test::ReadFile(realList)), names);

    EXPECT_EQ(names.Count(), 369);
    EXPECT_EQ(table.GenreList().size(), 40808u);
    EXPECT_EQ(table.FindCategory(QStringLiteral("arkanoid")), QStringLiteral("Ball & Paddle / Breakout"));
    EXPECT_EQ(table.FindCategory(QStringLiteral("ARKANOID")), QStringLiteral("Ball & Paddle / Breakout"));
    // The index answers as a front-to-back scan would.
    const std::vector<Genres>& list = table.GenreList();
    // Every 97th entry is checked against a linear search, using an uppercase name to exercise the
    // folding.
    for (std::size_t i = 0; i < list.size(); i += 97) {
        const QString upper = list[i].RomName.toString().toUpper();
        // The scan always finds something, since list[i] itself matches, so first is never end and
        // may be dereferenced.
        const auto first = std::find_if(list.begin(), list.end(), [&](const Genres& g) {
            return g.RomName.compare(upper, Qt::CaseInsensitive) == 0;
        });
        EXPECT_EQ(table.FindCategory(upper), first->Category) << upper.toStdString();
    }
}

// AssignCategories overwrites every rom's category, even one set from an earlier list.
TEST(CategoryTable, AssignsEveryMachineItsCategoryFromANewList)
{
    CategoryTable table;
    StringList names = StringList::SortedUnique();
    table.BuildFromCatver(TextLines::Decode(test::CatverFixture), names);
    RomTable roms;
    roms.Append({.RomFile = QStringLiteral("PACMAN")});
    roms.Append({.RomFile = QStringLiteral("dkong"), .Category = QStringLiteral("From the old list")});
    roms.Append({.RomFile = QStringLiteral("zaxxon")});

    table.AssignCategories(roms);
    EXPECT_EQ(roms[0].Category(), QStringLiteral("Maze / Collect"));
    // dkong appears only in [VerAdded], so its old category is cleared to empty rather than kept.
    EXPECT_EQ(roms[1].Category(), QString());
    EXPECT_EQ(roms[2].Category(), QStringLiteral("Shooter / Flying Diagonal * Mature *"));
}

} // namespace
} // namespace quarvel
