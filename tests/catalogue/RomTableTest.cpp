/*
 * Exercises RomTable, which stores rows of machine name, description, category, year,
 * manufacturer, clone flag and archive state. Rows are added with Append, read back by index, and
 * changed through SetArchive, ClearArchive and SetCategory. The tests check that each change
 * touches only its own row. They also check that strings come back exactly, including empty and
 * non-ASCII ones and empty texts placed next to each other, and that archive sizes past 32 bits
 * survive.
 */
#include "catalogue/RomTable.h"

#include "support/NamedCases.h"

#include <QString>

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

namespace quarvel {
namespace {

using test::PrintTo;

TEST(RomTable, GivesBackEveryFieldAndTheArchiveStateRowForRow)
{
    RomTable roms;
    // The positional fields are rom file, game name, category, year, manufacturer and clone flag.
    roms.Append({QStringLiteral("pacman"), QStringLiteral("Pac-Man & Co"), QStringLiteral("Maze / Collect"),
                 QStringLiteral("1980"), QStringLiteral("Namco"), false});
    roms.Append({QStringLiteral("pokemon"), QString::fromUtf8("Pok\xc3\xa9mon \xe2\x98\x85"), QString(),
                 QStringLiteral("1980"), QStringLiteral("Nintendo"), true});
    // SetArchive marks a row as on disk with a size and an archive name; row 0 shows that an empty
    // archive name still counts as on disk.
    roms.SetArchive(1, 42, QStringLiteral("POKEMON.7Z"));
    roms.SetArchive(0, 7, QString());
    // SetCategory replaces the category that Append gave row 1.
    roms.SetCategory(1, QStringLiteral("Quiz"));

    ASSERT_EQ(roms.size(), 2u);
    EXPECT_EQ(roms[0].RomFile(), QStringLiteral("pacman"));
    EXPECT_EQ(roms[0].GameName(), QStringLiteral("Pac-Man & Co"));
    EXPECT_EQ(roms[0].Category(), QStringLiteral("Maze / Collect"));
    EXPECT_FALSE(roms[0].IsClone());
    EXPECT_EQ(roms[0].ArchiveName(), QString());
    EXPECT_EQ(roms[1].GameName(), QString::fromUtf8("Pok\xc3\xa9mon \xe2\x98\x85"));
    EXPECT_EQ(roms[1].Category(), QStringLiteral("Quiz"));
    EXPECT_EQ(roms[1].Year(), QStringLiteral("1980"));
    EXPECT_EQ(roms[1].Manufacturer(), QStringLiteral("Nintendo"));
    EXPECT_TRUE(roms[1].IsClone());
    EXPECT_TRUE(roms[1].InDisk());
    EXPECT_EQ(roms[1].Size(), 42);
    EXPECT_EQ(roms[1].ArchiveName(), QStringLiteral("POKEMON.7Z"));

    // ClearArchive resets the on-disk flag, size and name of row 1 only; row 0 stays on disk.
    roms.ClearArchive(1);
    EXPECT_FALSE(roms[1].InDisk());
    EXPECT_EQ(roms[1].Size(), 0);
    EXPECT_EQ(roms[1].ArchiveName(), QString());
    EXPECT_TRUE(roms[0].InDisk());
}

// One named list of machines, appended in order; name labels the generated test case.
struct TextsCase {
    const char* name;
    std::vector<std::pair<QString, QString>> machines; // name, description
};

class RomTableTexts : public testing::TestWithParam<TextsCase> { };

// A description ends where the next machine's name begins, or at the end of the texts for the
// last machine, so empty texts next to each other must not lend each other bytes.
TEST_P(RomTableTexts, GivesBackEachNameAndDescriptionExactly)
{
    RomTable roms;
    for (const auto& [name, description] : GetParam().machines)
        roms.Append({.RomFile = name, .GameName = description});

    ASSERT_EQ(roms.size(), GetParam().machines.size());
    for (std::size_t row = 0; row < roms.size(); ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(roms[row].RomFile(), GetParam().machines[row].first);
        EXPECT_EQ(roms[row].GameName(), GetParam().machines[row].second);
    }
}

// EmptyTextsSideBySide puts empty names and empty descriptions in every position, so each boundary
// between texts is checked where one side or both are empty.
INSTANTIATE_TEST_SUITE_P(
    Lists, RomTableTexts,
    testing::Values(TextsCase{"OneMachine", {{QStringLiteral("pacman"), QStringLiteral("Pac-Man")}}},
                    TextsCase{
                        "LastWithoutDescription",
                        {{QStringLiteral("pacman"), QStringLiteral("Pac-Man")}, {QStringLiteral("mspacman"), {}}}},
                    TextsCase{"EmptyTextsSideBySide",
                              {{{}, {}},
                               {{}, QStringLiteral("no name")},
                               {QStringLiteral("nodesc"), {}},
                               {{}, {}},
                               {QStringLiteral("pokemon"), QString::fromUtf8("Pok\xc3\xa9mon \xe2\x98\x85")},
                               {{}, {}}}}),
    test::CaseName());

TEST(RomTable, ReadsASizeOnlyWhileTheMachineHasAnArchive)
{
    RomTable roms;
    roms.Append({.RomFile = QStringLiteral("a")});
    roms.Append({.RomFile = QStringLiteral("b")});
    EXPECT_EQ(roms[0].Size(), 0);

    // 5'000'000'000 is above 2^32, which is 4294967296, so the size must be kept in more than 32
    // bits to come back unchanged.
    constexpr std::int64_t BeyondFourGiB = 5'000'000'000;
    roms.SetArchive(1, BeyondFourGiB, QString());
    // A row appended after another row got an archive starts with size 0.
    roms.Append({.RomFile = QStringLiteral("c")});
    EXPECT_EQ(roms[0].Size(), 0);
    EXPECT_EQ(roms[1].Size(), BeyondFourGiB);
    EXPECT_EQ(roms[2].Size(), 0);

    roms.SetArchive(2, 9, QString());
    EXPECT_EQ(roms[2].Size(), 9);
    roms.ClearArchive(1);
    EXPECT_EQ(roms[1].Size(), 0);

    // After clear, a new row 0 starts with no archive size.
    roms.clear();
    roms.Append({.RomFile = QStringLiteral("c")});
    EXPECT_EQ(roms[0].Size(), 0);
}

TEST(RomTable, RefusesANameLongerThanAnyFileName)
{
    RomTable roms;
    // 70000 characters is longer than any file name; Append throws std::length_error and adds no
    // row.
    EXPECT_THROW(roms.Append({.RomFile = QString(70000, u'a')}), std::length_error);
    EXPECT_TRUE(roms.empty());
}

} // namespace
} // namespace quarvel
