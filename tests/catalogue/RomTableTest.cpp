#include "catalogue/RomTable.h"

#include <QString>

#include <gtest/gtest.h>

#include <stdexcept>

namespace quarvel {
namespace {

TEST(RomTable, GivesBackEveryFieldAndTheArchiveStateRowForRow)
{
    RomTable roms;
    roms.Append({QStringLiteral("pacman"), QStringLiteral("Pac-Man & Co"), QStringLiteral("Maze / Collect"),
                 QStringLiteral("1980"), QStringLiteral("Namco"), false});
    roms.Append({QStringLiteral("pokemon"), QString::fromUtf8("Pok\xc3\xa9mon \xe2\x98\x85"), QString(),
                 QStringLiteral("1980"), QStringLiteral("Nintendo"), true});
    roms.SetArchive(1, 42, QStringLiteral("POKEMON.7Z"));
    roms.SetArchive(0, 7, QString());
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

    roms.ClearArchive(1);
    EXPECT_FALSE(roms[1].InDisk());
    EXPECT_EQ(roms[1].Size(), 0);
    EXPECT_EQ(roms[1].ArchiveName(), QString());
    EXPECT_TRUE(roms[0].InDisk());
}

TEST(RomTable, RefusesANameLongerThanAnyFileName)
{
    RomTable roms;
    EXPECT_THROW(roms.Append({.RomFile = QString(70000, u'a')}), std::length_error);
    EXPECT_TRUE(roms.empty());
}

} // namespace
} // namespace quarvel
