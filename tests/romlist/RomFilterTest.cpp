/*
 * Tests RomFilter::Refilter, which replaces a RowIndexes with the indexes, in table order, of the
 * RomTable machines the window's inputs accept. A machine must have its archive present, be an
 * original unless clones are shown, have a checked category (or be shown as uncategorised), and
 * contain the filter text as a substring of one field. Helpers build tables from ListedMachine
 * values and inputs from the names of unchecked items, and Refiltered turns rows back into rom
 * file names so that cases read as name lists.
 */
#include "romlist/RomFilter.h"
#include "catalogue/MachineKnowledge.h"
#include "support/NamedCases.h"
#include "support/QtPrinters.h"
#include "text/StringList.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace quarvel {
namespace {

using test::PrintTo;

struct ListedMachine {
    RomRecord record;
    bool inDisk = true;
};

// By default a machine is an original with its archive present.
ListedMachine Machine(const char* romFile, const char* gameName, const char* category, const char* year,
                      const char* manufacturer, bool isClone = false, bool inDisk = true)
{
    return {{QString::fromLatin1(romFile), QString::fromLatin1(gameName), QString::fromLatin1(category),
             QString::fromLatin1(year), QString::fromLatin1(manufacturer), isClone},
            inDisk};
}

// Presence comes from SetArchive with a nominal size of 1000 and no archive name; an absent
// machine stays as appended.
void Add(RomTable& roms, const ListedMachine& machine)
{
    roms.Append(machine.record);
    if (machine.inDisk)
        roms.SetArchive(roms.size() - 1, 1000, QString());
}

RomTable Table(const std::vector<ListedMachine>& machines)
{
    RomTable roms;
    for (const ListedMachine& machine : machines)
        Add(roms, machine);
    return roms;
}

// Each row tests one rule: puckman is absent, mspacman a clone, galaga has an empty category,
// oddity an unlisted one, xevious "SHOOTER" differs from the listed "Shooter" only in case, and
// robotron's manufacturer holds "198".
std::vector<ListedMachine> MachineList()
{
    return {Machine("pacman", "Pac-Man", "Maze / Collect", "1980", "Namco"),
            Machine("mspacman", "Ms. Pac-Man", "Maze / Collect", "1981", "Midway", true),
            Machine("puckman", "Puck Man", "Maze / Collect", "1980", "Namco", false, false),
            Machine("galaga", "Galaga", "", "1981", "Namco"),
            Machine("oddity", "Odd Thing", "Weird / Thing", "1999", "Acme"),
            Machine("xevious", "Xevious", "SHOOTER", "1982", "Atari"),
            Machine("robotron", "Robotron", "Shooter", "2001", "Unit 198 Inc")};
}

RomTable Machines()
{
    return Table(MachineList());
}

StringList NamesList(const std::vector<const char*>& texts)
{
    StringList names;
    for (const char* text : texts)
        names.Add(QString::fromLatin1(text));
    return names;
}

const StringList CategoryNames = NamesList({"Maze / Collect", "Shooter"});
const char* const Missing = "-Missing Category-";

// The inputs the window gives with the check list's items named in unchecked left unchecked;
// Missing stands for the machines without a listed category.
RomFilterInputs Inputs(const QString& text, bool showClones, const std::vector<std::string>& unchecked = {},
                       const StringList& names = CategoryNames)
{
    // Items are matched by exact text against the unchecked names.
    const auto isUnchecked = [&](const QString& item) {
        return std::find(unchecked.begin(), unchecked.end(), item.toStdString()) != unchecked.end();
    };
    RomFilterInputs inputs;
    inputs.text = text;
    inputs.showClones = showClones;
    inputs.showUncategorised = !isUnchecked(QString::fromLatin1(Missing));
    for (const QString& name : names.Lines())
        inputs.shownCategories.push_back(!isUnchecked(name));
    return inputs;
}

using Names = std::vector<std::string>;

// Runs with a default MachineKnowledge and returns the accepted rom file names.
Names Refiltered(RomFilter& filter, const RomTable& roms, const RomFilterInputs& inputs,
                 const StringList& names = CategoryNames)
{
    RowIndexes rows;
    filter.Refilter(roms, MachineKnowledge(), names, inputs, rows);
    Names files;
    for (const std::size_t row : rows)
        files.push_back(roms[row].RomFile().toStdString());
    return files;
}

struct FilterCase {
    std::string name;
    std::string filterText;
    bool showClones;
    std::vector<std::string> uncheckedItems;
    Names expected;
};

class RomFilterCases : public ::testing::TestWithParam<FilterCase> { };

TEST_P(RomFilterCases, ListsExactlyTheAcceptedMachinesInOrder)
{
    const FilterCase& filterCase = GetParam();
    RomFilter filter;
    const RomFilterInputs inputs = Inputs(QString::fromStdString(filterCase.filterText), filterCase.showClones,
                                          filterCase.uncheckedItems);
    EXPECT_EQ(Refiltered(filter, Machines(), inputs), filterCase.expected);
}

// Every check-list item, including the Missing one, for a select-none case.
const std::vector<std::string> EveryItem{"-Missing Category-", "Maze / Collect", "Shooter"};

// Traced: with Missing unchecked, galaga (empty category) and oddity (unlisted category) go. With
// Shooter unchecked, xevious and robotron go. "198" matches the years 1980 to 1982 and robotron's
// maker, while mspacman stays hidden as a clone.
INSTANTIATE_TEST_SUITE_P(
    Cases, RomFilterCases,
    ::testing::Values(
        FilterCase{"NoFilterHidesClonesAndAbsentArchives",
                   "",
                   false,
                   {},
                   {"pacman", "galaga", "oddity", "xevious", "robotron"}},
        FilterCase{"ClonesSwitchShowsPresentClones",
                   "",
                   true,
                   {},
                   {"pacman", "mspacman", "galaga", "oddity", "xevious", "robotron"}},
        FilterCase{"MissingCategoryGovernsEmptyAndUnknownCategories",
                   "",
                   false,
                   {"-Missing Category-"},
                   {"pacman", "xevious", "robotron"}},
        FilterCase{"ItemGovernsCategoryInOtherLetterCase", "", false, {"Shooter"}, {"pacman", "galaga", "oddity"}},
        FilterCase{"SelectNoneHidesEveryRow", "", true, EveryItem, {}},
        FilterCase{"TextFoldsAsciiCase", "PAC", true, {}, {"pacman", "mspacman"}},
        FilterCase{"YearTextFindsItInEveryField", "198", false, {}, {"pacman", "galaga", "xevious", "robotron"}},
        FilterCase{"CategoryFieldIsSearched", "weird", false, {}, {"oddity"}},
        FilterCase{"MissingDoesNotMatchEmptyCategories", "missing", true, {}, {}},
        FilterCase{"TextIsOneLiteralSubstring", "pac man", true, {}, {}},
        FilterCase{"TextNeverSpansTwoFields", "1980\nnamco", true, {}, {}},
        FilterCase{"TextFilterKeepsTheOtherTests", "a", false, {"Maze / Collect"}, {"galaga", "oddity", "xevious"}},
        FilterCase{"AbsentArchiveNeverListed", "puck", true, {}, {}}),
    [](const auto& testInfo) { return testInfo.param.name; });

// One filter serves all three calls, so nothing from an earlier call stays in force.
TEST(RomFilter, SelectAllAndClearedTextBringBackWhatTheOtherTestsAllow)
{
    RomFilter filter;
    const RomTable roms = Machines();
    EXPECT_EQ(Refiltered(filter, roms, Inputs(QStringLiteral("pac"), false, EveryItem)), Names());
    EXPECT_EQ(Refiltered(filter, roms, Inputs(QStringLiteral("pac"), false)), Names({"pacman"}));
    EXPECT_EQ(Refiltered(filter, roms, Inputs(QString(), false)),
              Names({"pacman", "galaga", "oddity", "xevious", "robotron"}));
}

// Rows passed in are replaced; galaga is machine 3.
TEST(RomFilter, RowsAreIndexesIntoTheMachinesAndTheOldRowsGo)
{
    RomFilter filter;
    const RomTable roms = Machines();
    RowIndexes rows = {0, 1, 2};
    filter.Refilter(roms, MachineKnowledge(), CategoryNames, Inputs(QStringLiteral("galaga"), false), rows);
    EXPECT_EQ(rows, RowIndexes({3}));
}

// Traced after the change: oddity's new name matches "zzz". With Maze / Collect unchecked, pacman
// and xevious go, robotron is now absent, and galaga and oddity are left.
TEST(RomFilter, FollowsChangesToTheMachinesAndTheCheckList)
{
    RomFilter filter;
    std::vector<ListedMachine> listed = MachineList();
    RomTable roms = Table(listed);
    EXPECT_EQ(Refiltered(filter, roms, Inputs(QStringLiteral("zzz"), false)), Names());

    // A new import or category list changes the records behind the filter's back.
    listed[4].record.GameName = QStringLiteral("Zzz Land");
    listed[5].record.Category = QStringLiteral("Maze / Collect");
    listed[6].inDisk = false;
    roms = Table(listed);
    EXPECT_EQ(Refiltered(filter, roms, Inputs(QStringLiteral("zzz"), false)), Names({"oddity"}));
    EXPECT_EQ(Refiltered(filter, roms, Inputs(QString(), false, {"Maze / Collect"})), Names({"galaga", "oddity"}));

    // So does a check list rebuilt from another category list.
    const StringList otherNames = NamesList({"weird / THING"});
    // Only oddity's "Weird / Thing" equals the new name ignoring case; every other machine is now
    // uncategorised, and Missing is unchecked.
    EXPECT_EQ(Refiltered(filter, roms, Inputs(QString(), false, {Missing}, otherNames), otherNames), Names({"oddity"}));

    listed.resize(2);
    roms = Table(listed);
    // Only pacman and mspacman remain, and clones are shown.
    EXPECT_EQ(Refiltered(filter, roms, Inputs(QString(), true)), Names({"pacman", "mspacman"}));
}

TEST(RomFilter, FirstNameOfEqualTextGoverns)
{
    RomFilter filter;
    const StringList names = NamesList({"Shooter", "SHOOTER"});
    RomFilterInputs inputs = Inputs(QString(), false, {}, names);
    // The first flag, for "Shooter", is off, so both Shooter spellings go and xevious and robotron
    // are hidden.
    inputs.shownCategories = {false, true};
    EXPECT_EQ(Refiltered(filter, Machines(), inputs, names), Names({"pacman", "galaga", "oddity"}));
}

// Only ASCII letters fold; any other character must be typed as it stands, and the text
// matches whole characters, never a part of one.
TEST(RomFilter, TextOutsideAsciiMatchesAsWritten)
{
    RomTable roms = Machines();
    // fromLatin1 turns \xe9 into é and \xc9 into É.
    Add(roms, Machine("pokemon",
                      "Pok\xe9"
                      "mon Stadium",
                      "", "1998", "Nintendo"));
    Add(roms, Machine("quiz",
                      "\xc9"
                      "cole Quiz",
                      "", "1998", "Acme"));
    // "POKéMON" matches because only its ASCII letters fold; "POKÉMON" and "école" fail because É
    // and é never fold into each other.
    const struct {
        const char16_t* text;
        Names expected;
    } cases[] = {
        {u"\u00e9mon", {"pokemon"}}, {u"POK\u00e9MON", {"pokemon"}},
        {u"POK\u00c9MON", {}},       {u"\u00c9cole", {"quiz"}},
        {u"\u00e9cole", {}},         {u"\u00c3", {}}, // the first byte of the UTF-8 of both accented letters
    };
    RomFilter filter;
    for (const auto& filterCase : cases)
        EXPECT_EQ(Refiltered(filter, roms, Inputs(QString::fromUtf16(filterCase.text), false)), filterCase.expected)
            << QString::fromUtf16(filterCase.text).toStdString();
}

TEST(RomFilter, NoMachineListGivesNoRows)
{
    RomFilter filter;
    RowIndexes rows = {0, 1};
    // An empty table clears the rows passed in.
    filter.Refilter(RomTable(), MachineKnowledge(), CategoryNames, Inputs(QStringLiteral("a"), true), rows);
    EXPECT_TRUE(rows.empty());
}

} // namespace
} // namespace quarvel
