/*
 * Checks that MachineKnowledgeReader, which reads a machine list in blocks taken from the front,
 * the back or both ends in turn, joins into the same knowledge as one pass over all machines in
 * list order. Described turns the knowledge into text with every trait, name number, device
 * reference and rom entry, so the two results can be compared as strings. ReadInOnePass reads all
 * machines into one block; ReadInBlocks lets the reader fill preallocated traits and hands its
 * blocks to MachineKnowledge::Joined. The lists cover names met before they are defined, machines
 * that are a single empty tag, escaped names and every kind of entry.
 */
#include "catalogue/MachineKnowledgeReader.h"
#include "catalogue/MachineKnowledge.h"
#include "catalogue/MachineTraitsReader.h"
#include "markup/TLibXML2.h"
#include "support/NamedCases.h"

#include <gtest/gtest.h>

#include <string>

namespace quarvel {
namespace {

using test::PrintTo;

// Every fact the knowledge holds of every machine, numbers as well as the names they stand for,
// one line per machine and entry.
std::string Described(const MachineKnowledge& knowledge)
{
    // Prints both the number and the name it maps to, so a join that renumbers names consistently
    // still matches while a wrong mapping does not; NoName prints as "-".
    const auto name = [&knowledge](std::uint32_t number) {
        return number == MachineTraits::NoName ? std::string("-")
                                               : std::to_string(number) + ":" + knowledge.Name(number).toStdString();
    };
    const MachineRoms& roms = knowledge.Roms();
    // A span prints as offset+length and then its bytes, so entries must match in place as well as
    // in text.
    const auto text = [&roms](ListedRom::Span span) {
        return std::to_string(span.offset) + "+" + std::to_string(span.length) + ":"
               + roms.Bytes(span).toByteArray().toStdString();
    };
    std::string described;
    for (std::size_t row = 0; row < knowledge.Size(); ++row) {
        const MachineTraits& traits = knowledge.Traits(row);
        // The five flags come out as a run of digits in the order isBios, isDevice, isMechanical,
        // runnable, hasOwnRoms.
        described += "machine " + std::to_string(traits.isBios) + std::to_string(traits.isDevice)
                     + std::to_string(traits.isMechanical) + std::to_string(traits.runnable)
                     + std::to_string(traits.hasOwnRoms) + " status " + std::to_string(int(traits.driverStatus))
                     + " orientation " + std::to_string(int(traits.orientation)) + " players "
                     + std::to_string(traits.players) + " clone of " + name(traits.cloneOf) + " rom of "
                     + name(traits.romOf) + " sample of " + name(traits.sampleOf) + " devices from "
                     + std::to_string(traits.deviceRefStart) + ":";
        for (const std::uint32_t device : knowledge.DeviceRefs(row))
            described += " " + name(device);
        described += "\n";
        for (const ListedRom& rom : knowledge.RomsOf(row)) {
            // Only the first and last byte of each sha1 are printed, enough to tell a read hash
            // from an empty one.
            described += "  entry " + text(rom.name) + " merge " + text(rom.merge) + " bios " + text(rom.bios)
                         + " size " + std::to_string(rom.size) + " crc " + std::to_string(rom.crc) + " flags "
                         + std::to_string(rom.flags) + " sha1 " + std::to_string(rom.sha1[0]) + "."
                         + std::to_string(rom.sha1[19]) + "\n";
        }
    }
    return described;
}

// The knowledge as one pass over the machines in list order reads it.
MachineKnowledge ReadInOnePass(const TLibXML2& scanner)
{
    // A single block receives every machine's names and rom bytes; the scanner's nodes are
    // numbered from 1 to Nodes().
    std::vector<MachineKnowledge> whole(1);
    std::vector<MachineTraits> traits;
    for (quint32 node = 1; node <= scanner.Nodes(); ++node)
        traits.push_back(MachineTraitsReader::Read(scanner.OwnTextOf(node), whole.front()));
    return MachineKnowledge::Joined(std::move(whole), std::move(traits));
}

enum class Order { FrontOnly, BackOnly, Alternating };

MachineKnowledge ReadInBlocks(const TLibXML2& scanner, quint32 blockMachines, Order order)
{
    // One traits slot per machine, filled by the reader in whatever order the blocks are taken.
    std::vector<MachineTraits> traits(scanner.Nodes());
    MachineKnowledgeReader reader(scanner, traits, blockMachines);
    bool fromFront = order != Order::BackOnly;
    // Reading goes on until the end being asked returns false; Alternating switches ends after
    // each block.
    while (fromFront ? reader.ReadFromFront() : reader.ReadFromBack()) {
        if (order == Order::Alternating)
            fromFront = !fromFront;
    }
    // TakeBlocks hands the reader's blocks to Joined, which merges them with the traits into one
    // knowledge.
    return MachineKnowledge::Joined(reader.TakeBlocks(), std::move(traits));
}

struct JoinCase {
    const char* name;
    const char* list;
};

class MachineKnowledgeReaderCases : public ::testing::TestWithParam<JoinCase> { };

// However the blocks fall and whichever end takes them, the joined knowledge is the one a
// single pass gives: the same numbers for the same names, the same entries and spans.
TEST_P(MachineKnowledgeReaderCases, BlocksJoinedAsOnePassReadsThem)
{
    TLibXML2 scanner;
    scanner.SetData(QByteArray(GetParam().list));
    scanner.SetMainNode(QStringLiteral("machine"), true);
    // A list that yields no machine nodes would make the comparison trivially equal.
    ASSERT_GT(scanner.Nodes(), 0u);
    const std::string expected = Described(ReadInOnePass(scanner));
    // 1000 is more machines than any list here holds, so that size reads each list as a single
    // block.
    for (const quint32 blockMachines : {1u, 2u, 3u, 1000u}) {
        for (const Order order : {Order::FrontOnly, Order::BackOnly, Order::Alternating}) {
            SCOPED_TRACE(testing::Message() << blockMachines << " machines a block, order " << int(order));
            EXPECT_EQ(Described(ReadInBlocks(scanner, blockMachines, order)), expected);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lists, MachineKnowledgeReaderCases,
    ::testing::Values(JoinCase{"DevicesSharedAcrossBlocksAndFirstMetLate", R"(<mame>
<machine name="a"><device_ref name="z80"/><device_ref name="ym2151"/></machine>
<machine name="b"><device_ref name="z80"/></machine>
<machine name="c"><device_ref name="m68000"/><device_ref name="ym2151"/><device_ref name="z80"/></machine>
<machine name="d"><device_ref name="m68000"/><device_ref name="k007232"/></machine>
<machine name="z80" isdevice="yes" runnable="no"><rom name="z80.bin" size="1"/></machine>
</mame>)"},
                      // A machine written as one empty tag has no text of its own to read or to size a block by.
                      JoinCase{"EmptyTagMachinesAtBlockEnds", R"(<mame>
<machine name="a"/>
<machine name="b"><rom name="b.1" size="1"/><device_ref name="a"/></machine>
<machine name="c"/>
<machine name="d"/>
<machine name="e"><rom name="e.1" size="1"/></machine>
<machine name="f"/>
</mame>)"},
                      JoinCase{"ParentsAndBiosesNamedBeforeAndAfterTheirMachines", R"(<mame>
<machine name="clone" cloneof="parent" romof="parent" sampleof="parent"><rom name="c.1" merge="c.1" size="1"/></machine>
<machine name="parent" romof="bios"><rom name="c.1" size="1" crc="00000001"/></machine>
<machine name="bios" isbios="yes"><rom name="b.1" bios="euro" size="2"/></machine>
<machine name="other" romof="bios"><rom name="b.1" merge="b.1" bios="euro" size="2"/></machine>
<machine name="fish&amp;chips" cloneof="fish&amp;chips2" romof="fish&amp;chips2"/>
<machine name="fish&amp;chips2"><rom name="a&amp;b" size="3"/></machine>
</mame>)"},
                      JoinCase{"EntriesOfEveryKindWithSharedNames", R"(<mame>
<machine name="one">
 <rom name="prg" size="4096" crc="0123abcd" sha1="0123456789abcdef0123456789abcdef01234567" region="maincpu"/>
 <rom name="gfx" size="10" status="nodump"/>
 <disk name="hdd" sha1="fedcba9876543210fedcba9876543210fedcba98" region="ide" index="0" writable="yes"/>
 <driver status="good"/>
</machine>
<machine name="two"><rom name="prg" merge="prg" size="4096" crc="0123abcd" status="baddump"/></machine>
<machine name="three"/>
<machine name="four"><rom name="" size="1"/><rom name="gfx" merge="other" size="10"/></machine>
<machine name="five"><display rotate="90"/><input players="4"/><driver status="preliminary"/></machine>
</mame>)"}),
    test::CaseName());

// With no machines both ends report nothing to read at once, and joining no blocks gives empty
// knowledge.
TEST(MachineKnowledgeReader, NoMachinesJoinsToNothing)
{
    TLibXML2 scanner;
    scanner.SetData(QByteArray("<mame></mame>"));
    scanner.SetMainNode(QStringLiteral("machine"), true);
    // The traits vector is empty, matching the zero machines, and the block size of 2 never comes
    // into play.
    MachineKnowledgeReader reader(scanner, {}, 2);
    EXPECT_FALSE(reader.ReadFromFront());
    EXPECT_FALSE(reader.ReadFromBack());
    EXPECT_EQ(MachineKnowledge::Joined(reader.TakeBlocks(), {}).Size(), 0u);
}

} // namespace
} // namespace quarvel
