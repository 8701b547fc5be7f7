/*
 * Checks that importing one shared machine list fills MachineKnowledge with each machine's traits,
 * name links and device references. It also checks that MachineNeeds, built over the rom table and
 * that knowledge, names the archives a machine lacks. Every test builds a Fixture, which parses
 * FixtureList into tables of its own, and tests find rows by machine name rather than by position.
 * Needs tests first mark archives present through Fixture::Present and only then construct
 * MachineNeeds.
 */
#include "catalogue/MachineKnowledge.h"
#include "catalogue/CategoryTable.h"
#include "catalogue/MachineKind.h"
#include "catalogue/MachineListImport.h"
#include "catalogue/MachineNeeds.h"
#include "support/NamedCases.h"
#include "support/RecordingSinks.h"
#include "text/TextLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quarvel {
namespace {

// A small world: a BIOS, a game on it with a clone of a split set and a clone that keeps its
// own ROMs, devices with and without ROMs, a mechanical machine, a machine that does not run
// on its own, and one game of each driver status.
const char* const FixtureList = R"(<?xml version="1.0"?>
<mame build="0.251">
	<machine name="neogeo" sourcefile="neogeo.cpp" isbios="yes">
		<description>Neo-Geo MV-6F</description>
		<rom name="sp-s2.sp1" size="131072" crc="9036d879"/>
		<device_ref name="z80"/>
		<driver status="good" emulation="good" savestate="supported"/>
	</machine>
	<machine name="mslug" sourcefile="neogeo.cpp" romof="neogeo">
		<description>Metal Slug</description>
		<year>1996</year>
		<rom name="sp-s2.sp1" merge="sp-s2.sp1" bios="euro" size="131072" crc="9036d879"/>
		<rom name="201-p1.p1" size="2097152" crc="08d8daa5"/>
		<device_ref name="z80"/>
		<device_ref name="ng_memcard"/>
		<display tag="screen" type="raster" rotate="0" width="320" height="224" refresh="59.18"/>
		<input players="2" coins="2"><control type="joy" player="1"/></input>
		<driver status="good" emulation="good" savestate="supported"/>
	</machine>
	<machine name="mslugb" sourcefile="neogeo.cpp" cloneof="mslug" romof="mslug">
		<description>Metal Slug (bootleg)</description>
		<rom name="201-p1.p1" merge="201-p1.p1" size="2097152" crc="08d8daa5"/>
		<device_ref name="z80"/>
		<driver status="imperfect" emulation="good" savestate="supported"/>
	</machine>
	<machine name="mslugo" sourcefile="neogeo.cpp" cloneof="mslug">
		<description>Metal Slug (own set)</description>
		<rom name="own.p1" size="1024" crc="00000001"/>
		<driver status="good"/>
	</machine>
	<machine name="galaga" sourcefile="galaga.cpp">
		<description>Galaga</description>
		<rom name="gg1_1b.3p" size="4096" crc="ab036c9f"/>
		<device_ref name="namco51"/>
		<display tag="screen" type="raster" rotate="90"/>
		<input players="2"/>
		<driver status="preliminary"/>
	</machine>
	<machine name="namco51" sourcefile="namco51.cpp" isdevice="yes" runnable="no">
		<description>Namco 05xx Starfield</description>
		<rom name="51xx.bin" size="1024" crc="c2f57ef8"/>
	</machine>
	<machine name="ng_memcard" sourcefile="ng_memcard.cpp" isdevice="yes" runnable="no">
		<description>Neo Geo Memory Card</description>
	</machine>
	<machine name="z80" sourcefile="z80.cpp" isdevice="yes" runnable="no">
		<description>Zilog Z80</description>
	</machine>
	<machine name="pinball" sourcefile="pin.cpp" ismechanical="yes">
		<description>Pinball &amp; Co</description>
		<driver status="preliminary"/>
	</machine>
	<machine name="fruit" sourcefile="fruit.cpp" runnable="no">
		<description>Fruit machine board</description>
	</machine>
</mame>
)";

// Parses the list into member tables with recording sinks, so row numbers found by Row stay valid
// for the whole test; the rom table and the knowledge share row numbers, so a row found in one
// indexes the other.
struct Fixture {
    Fixture()
    {
        TextLines lines;
        lines.SetText(QString::fromUtf8(FixtureList));
        // The category table is never built here, so the import runs with no categories to assign.
        MachineListImport::Parse(lines, categories, MachineTables{roms, knowledge}, {log, progress, pump});
    }

    // Linear scan for the row whose archive name equals name. An unknown name records a failure
    // but returns row 0, so the test goes on against the first machine rather than stopping.
    std::size_t Row(const char* name) const
    {
        for (std::size_t row = 0; row < roms.size(); ++row)
            if (roms[row].RomFile() == QLatin1String(name))
                return row;
        ADD_FAILURE() << name;
        return 0;
    }

    // Turns row indexes back into archive names in the same order, so expectations can be written
    // as names.
    std::vector<std::string> Names(const RowIndexes& rows) const
    {
        std::vector<std::string> names;
        for (const std::size_t row : rows)
            names.push_back(roms[row].RomFile().toStdString());
        return names;
    }

    // Clears every row's archive state first, so each call sets exactly which machines are present
    // rather than adding to an earlier call; then marks each named machine as having an archive.
    void Present(const std::vector<const char*>& names)
    {
        for (std::size_t row = 0; row < roms.size(); ++row)
            roms.ClearArchive(row);
        for (const char* name : names)
            roms.SetArchive(Row(name), 1, QString());
    }

    CategoryTable categories;
    RomTable roms;
    MachineKnowledge knowledge;
    test::RecordingLog log;
    test::RecordingProgress progress;
    test::CountingPump pump;
};

// One expected reading of a machine: the kind words it matches, in the order MachineKinds() lists
// them, and the traits read from its entry.
struct TraitsCase {
    const char* name;
    const char* machine;
    std::vector<const char*> kinds;
    bool working;
    DriverStatus status;
    bool hasOwnRoms;
    int players;
    ScreenOrientation orientation;
};

class MachineTraitsCases : public ::testing::TestWithParam<TraitsCase> { };

// Collects the word of every kind whose holds() accepts the traits, so a machine matching two
// kinds or none shows up as a list of two or an empty list.
TEST_P(MachineTraitsCases, ReadFromTheListAndSortedIntoKinds)
{
    const Fixture fixture;
    const TraitsCase& expected = GetParam();
    const MachineTraits& traits = fixture.knowledge.Traits(fixture.Row(expected.machine));
    std::vector<const char*> kinds;
    for (const MachineKindInfo& info : MachineKinds())
        if (info.holds(traits))
            kinds.push_back(info.word);
    // Compared as strings, because the kind words are pointers and equal text need not share an
    // address.
    EXPECT_EQ(std::vector<std::string>(kinds.begin(), kinds.end()),
              std::vector<std::string>(expected.kinds.begin(), expected.kinds.end()));
    EXPECT_EQ(IsWorkingGame(traits), expected.working);
    EXPECT_EQ(traits.driverStatus, expected.status);
    EXPECT_EQ(traits.hasOwnRoms, expected.hasOwnRoms);
    EXPECT_EQ(traits.players, expected.players);
    EXPECT_EQ(traits.orientation, expected.orientation);
}

// For example mslugb lists only a merged ROM, so hasOwnRoms is false, yet at imperfect status it
// still counts as working; galaga is preliminary and so not working, and its rotate of 90 reads as
// vertical; fruit is not runnable and matches no kind at all.
INSTANTIATE_TEST_SUITE_P(
    Fixture, MachineTraitsCases,
    ::testing::Values(
        TraitsCase{"Bios", "neogeo", {"bios"}, false, DriverStatus::Good, true, 0, ScreenOrientation::Unknown},
        TraitsCase{
            "GoodGameOnABios", "mslug", {"game"}, true, DriverStatus::Good, true, 2, ScreenOrientation::Horizontal},
        TraitsCase{"ImperfectCloneWithOnlyMergedRoms",
                   "mslugb",
                   {"game"},
                   true,
                   DriverStatus::Imperfect,
                   false,
                   0,
                   ScreenOrientation::Unknown},
        TraitsCase{"PreliminaryVerticalGame",
                   "galaga",
                   {"game"},
                   false,
                   DriverStatus::Preliminary,
                   true,
                   2,
                   ScreenOrientation::Vertical},
        TraitsCase{
            "DeviceWithRoms", "namco51", {"device"}, false, DriverStatus::Unknown, true, 0, ScreenOrientation::Unknown},
        TraitsCase{
            "DeviceWithoutRoms", "z80", {"device"}, false, DriverStatus::Unknown, false, 0, ScreenOrientation::Unknown},
        TraitsCase{"Mechanical",
                   "pinball",
                   {"mechanical"},
                   false,
                   DriverStatus::Preliminary,
                   false,
                   0,
                   ScreenOrientation::Unknown},
        TraitsCase{
            "NotRunnableIsNoGame", "fruit", {}, false, DriverStatus::Unknown, false, 0, ScreenOrientation::Unknown}),
    test::CaseName());

// cloneOf, romOf and device references are numbers into one name table: mslugb's equal cloneOf and
// romOf show one number per name, and RowOf leads from that number back to the rom row. mslug's
// device list keeps the order of its device_ref elements.
TEST(MachineKnowledge, NamesAreDecodedLinkedToRowsAndHeldOnce)
{
    const Fixture fixture;
    const MachineTraits& clone = fixture.knowledge.Traits(fixture.Row("mslugb"));
    EXPECT_EQ(fixture.knowledge.Name(clone.cloneOf), QStringLiteral("mslug"));
    EXPECT_EQ(clone.cloneOf, clone.romOf);
    EXPECT_EQ(fixture.knowledge.RowOf(clone.cloneOf), fixture.Row("mslug"));
    const auto z80 = fixture.knowledge.DeviceRefs(fixture.Row("neogeo"));
    ASSERT_EQ(z80.size(), 1u);
    // neogeo and mslugb both refer to z80, and the equal lists show the name held under a single
    // number.
    EXPECT_EQ(fixture.knowledge.DeviceRefs(fixture.Row("mslugb")), z80);
    QStringList devices;
    for (const std::uint32_t device : fixture.knowledge.DeviceRefs(fixture.Row("mslug")))
        devices.append(fixture.knowledge.Name(device));
    EXPECT_EQ(devices, QStringList({"z80", "ng_memcard"}));
    // The &amp; entity in the description reaches the game name decoded.
    EXPECT_EQ(fixture.roms[fixture.Row("pinball")].GameName(), QStringLiteral("Pinball & Co"));
}

// present names the machines with an archive; missing lists, in order, the archive names Missing
// must report for machine.
struct NeedsCase {
    const char* name;
    std::vector<const char*> present;
    const char* machine;
    std::vector<std::string> missing;
};

class MachineNeedsCases : public ::testing::TestWithParam<NeedsCase> { };

// Archives are marked before MachineNeeds is built over the same tables.
TEST_P(MachineNeedsCases, NameTheArchivesThatAreNotThere)
{
    Fixture fixture;
    fixture.Present(GetParam().present);
    const MachineNeeds needs(fixture.roms, fixture.knowledge);
    EXPECT_EQ(fixture.Names(needs.Missing(fixture.Row(GetParam().machine))), GetParam().missing);
}

// Trace of the split clone: mslugb has romof mslug and mslug has romof neogeo, so with only mslugb
// present it lacks the parent, then the bios reached through it. mslugo gives no romof, so as a
// clone it still needs nothing. namco51 holds a ROM and is needed by galaga.
INSTANTIATE_TEST_SUITE_P(
    Fixture, MachineNeedsCases,
    ::testing::Values(NeedsCase{"GameWithoutItsBios", {"mslug"}, "mslug", {"neogeo"}},
                      NeedsCase{"GameWithItsBios", {"mslug", "neogeo"}, "mslug", {}},
                      NeedsCase{"SplitCloneNeedsParentThenBiosThroughIt", {"mslugb"}, "mslugb", {"mslug", "neogeo"}},
                      NeedsCase{"CloneWithOwnSetNeedsNoParent", {"mslugo"}, "mslugo", {}},
                      NeedsCase{"DeviceWithRomsIsNeeded", {"galaga"}, "galaga", {"namco51"}},
                      NeedsCase{"DeviceWithoutRomsIsNot", {"galaga", "namco51"}, "galaga", {}},
                      NeedsCase{"BiosNeedsNothing", {"neogeo"}, "neogeo", {}}),
    test::CaseName());

// Present are mslug, mslugb, neogeo, galaga and z80, not namco51; mslug's ng_memcard is absent but
// holds no ROMs, so galaga, lacking namco51, is the only machine lacking anything.
TEST(MachineNeeds, PresentMachinesLackingAndThoseThatNeedAChoice)
{
    Fixture fixture;
    fixture.Present({"mslug", "mslugb", "neogeo", "galaga", "z80"});
    const MachineNeeds needs(fixture.roms, fixture.knowledge);

    const auto lacking = needs.PresentMachinesLacking();
    ASSERT_EQ(lacking.size(), 1u);
    EXPECT_EQ(fixture.roms[lacking[0].machine].RomFile(), QStringLiteral("galaga"));
    EXPECT_EQ(fixture.Names(lacking[0].missing), std::vector<std::string>({"namco51"}));

    // Deleting the BIOS leaves the game and its clone without it; deleting the game as well
    // still leaves the clone, which needs both.
    EXPECT_EQ(fixture.Names(needs.PresentMachinesNeeding({fixture.Row("neogeo")})),
              std::vector<std::string>({"mslug", "mslugb"}));
    // A machine in the set being deleted is not listed itself: mslug drops out, leaving mslugb,
    // which needs both.
    EXPECT_EQ(fixture.Names(needs.PresentMachinesNeeding({fixture.Row("neogeo"), fixture.Row("mslug")})),
              std::vector<std::string>({"mslugb"}));
    // z80 holds no ROMs, so no machine needs it and deleting it affects none.
    EXPECT_TRUE(needs.PresentMachinesNeeding({fixture.Row("z80")}).empty());
}

// A broken list whose machines name each other as their romof must not loop.
TEST(MachineNeeds, RomOfLoopEndsWithoutABios)
{
    // Parsing into the fixture's tables replaces its machines, so a becomes row 0 and b row 1.
    Fixture fixture;
    TextLines lines;
    lines.SetText(QStringLiteral("<mame><machine name=\"a\" romof=\"b\"><rom name=\"x\"/></machine>"
                                 "<machine name=\"b\" romof=\"a\"><rom name=\"y\"/></machine></mame>"));
    MachineListImport::Parse(lines, fixture.categories, MachineTables{fixture.roms, fixture.knowledge},
                             {fixture.log, fixture.progress, fixture.pump});
    const MachineNeeds needs(fixture.roms, fixture.knowledge);
    // Each row names the other as romof, so following romof cycles; both calls must return, and
    // each reports nothing missing.
    EXPECT_TRUE(needs.Missing(0).empty());
    EXPECT_TRUE(needs.Missing(1).empty());
}

} // namespace
} // namespace quarvel
