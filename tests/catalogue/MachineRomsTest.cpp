/*
 * Feeds small hand-written machine lists, and when it is installed the emulator's own full list,
 * through MachineListImport::Parse, then checks what lands in the ROM table and the machine
 * knowledge. ListFixture holds the text lines, the category table, the ROM table and the knowledge
 * store that the import fills, plus a recording log and no-op progress and pump sinks. Each test
 * builds one fixture, calls Parse and reads rows back. Knowledge rows line up with ROM table rows
 * by index, and that is how RomsOf finds the ROM entries of a named machine.
 */
#include "catalogue/CategoryTable.h"
#include "catalogue/MachineKnowledge.h"
#include "catalogue/MachineListImport.h"
#include "reporting/EventPump.h"
#include "reporting/ProgressSink.h"
#include "support/RecordingSinks.h"
#include "text/ListText.h"
#include "text/TextLines.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quarvel {
namespace {

// Bundles everything one import needs, and keeps the filled tables alive after Parse so the tests
// can read them.
struct ListFixture {
    void Parse(const QString& listText)
    {
        // Parse reads from lines, so the text must be set first; a second Parse reuses the same
        // tables.
        lines.SetText(listText);
        MachineListImport::Parse(lines, categories, MachineTables{romList, knowledge}, {log, progress, pump});
    }

    // Finds the table row whose RomFile matches and returns the knowledge entries at that same row
    // index. A missing machine records a test failure and gives an empty span, so the test goes on
    // instead of stopping.
    std::span<const ListedRom> RomsOf(const QString& machine) const
    {
        for (std::size_t row = 0; row < romList.size(); ++row) {
            if (romList[row].RomFile() == machine)
                return knowledge.RomsOf(row);
        }
        ADD_FAILURE() << "no machine " << machine.toStdString();
        return {};
    }

    // A ListedRom::Span does not hold its own text: names, merges and bios labels are read back
    // through the shared store that knowledge.Roms() returns.
    QString Text(ListedRom::Span span) const { return knowledge.Roms().Text(span); }

    TextLines lines;
    CategoryTable categories;
    RomTable romList;
    MachineKnowledge knowledge;
    test::RecordingLog log;
    NoProgress progress;
    NoEventPump pump;
};

// The machine "bad/name" is left out of the table: its entries and devices must go with it, so
// that every row keeps its own.
const QString RomsList = QStringLiteral(R"(<mame>
<machine name="neogeo" isbios="yes">
 <rom name="sp-s2.sp1" bios="euro" size="131072" crc="9036d879" sha1="4f5ed7105b7128794654ce82b51723e16e389543" region="mainbios"/>
 <rom name="sm1.sm1" size="131072" crc="94416d67" sha1="42f9d7ddd6c0931fd64226a60dc73602b2819dcf"/>
</machine>
<machine name="bad/name"><rom name="x" size="1" crc="00000001"/><device_ref name="z80"/></machine>
<machine name="game" romof="neogeo">
 <rom name="sp-s2.sp1" merge="sp-s2.sp1" bios="euro" size="131072" crc="9036d879" region="mainbios"/>
 <rom name="p1 &amp; p2.bin" size="1048576" crc="0F1E2D3C" sha1="0000000000000000000000000000000000000001"/>
 <rom name="pal.u1" size="260" status="nodump"/>
 <rom name="fix.s1" size="65536" crc="12345678" status="baddump"/>
 <disk name="game-hdd" sha1="e13da5f827df852e742b594729ee3f933b387410" region="ide"/>
 <device_ref name="ym2610"/>
</machine>
<machine name="clone" cloneof="game" romof="game">
 <rom name="c1.bin" merge="p1 &amp; p2.bin" size="1048576" crc="0f1e2d3c"/>
 <rom name="bad.crc" size="4" crc="12zz5678" sha1="short"/>
 <disk name="clone-hdd" merge="game-hdd" sha1="e13da5f827df852e742b594729ee3f933b387410" status="baddump"/>
</machine>
<machine name="empty"><description>no roms</description></machine>
</mame>
)");

TEST(MachineRoms, ReadsEveryRomAndDiskOfEachKeptMachine)
{
    ListFixture list;
    list.Parse(RomsList);
    // Five machines are listed but bad/name is dropped, which leaves neogeo, game, clone and
    // empty; the knowledge must have the same four rows.
    ASSERT_EQ(list.romList.size(), 4u);
    ASSERT_EQ(list.knowledge.Size(), 4u);

    const auto bios = list.RomsOf(QStringLiteral("neogeo"));
    ASSERT_EQ(bios.size(), 2u);
    EXPECT_EQ(list.Text(bios[0].bios), QStringLiteral("euro"));
    // The crc attribute is read as a hexadecimal number, and the 40-digit sha1 becomes 20 bytes,
    // checked at the first and last index.
    EXPECT_EQ(bios[0].crc, 0x9036d879u);
    EXPECT_EQ(bios[0].sha1[0], 0x4f);
    EXPECT_EQ(bios[0].sha1[19], 0x43);

    const auto game = list.RomsOf(QStringLiteral("game"));
    // game lists four rom elements and one disk, kept in document order, so the disk is the fifth
    // entry.
    ASSERT_EQ(game.size(), 5u);
    EXPECT_TRUE(game[0].IsMerged());
    EXPECT_EQ(list.Text(game[0].merge), QStringLiteral("sp-s2.sp1"));
    // The &amp; entity in the name attribute comes back decoded.
    EXPECT_EQ(list.Text(game[1].name), QStringLiteral("p1 & p2.bin"));
    EXPECT_FALSE(game[1].IsMerged());
    EXPECT_EQ(game[1].size, 1048576u);
    // Upper-case hex digits parse like lower-case ones: 0F1E2D3C gives 0x0f1e2d3c.
    EXPECT_EQ(game[1].crc, 0x0f1e2d3cu);
    EXPECT_TRUE(game[1].Has(ListedRom::HasSha1));
    EXPECT_EQ(game[1].sha1[19], 0x01);
    // A nodump entry with no crc has no HasCrc flag, while a baddump entry keeps its crc.
    EXPECT_TRUE(game[2].Has(ListedRom::NoDump));
    EXPECT_FALSE(game[2].Has(ListedRom::HasCrc));
    EXPECT_TRUE(game[3].Has(ListedRom::BadDump));
    EXPECT_TRUE(game[3].Has(ListedRom::HasCrc));
    EXPECT_TRUE(game[4].Has(ListedRom::IsDisk));
    EXPECT_EQ(list.Text(game[4].name), QStringLiteral("game-hdd"));

    const auto clone = list.RomsOf(QStringLiteral("clone"));
    ASSERT_EQ(clone.size(), 3u);
    EXPECT_EQ(list.Text(clone[0].merge), QStringLiteral("p1 & p2.bin"));
    // The crc 12zz5678 is not hex and the sha1 is too short, so neither flag is set.
    EXPECT_FALSE(clone[1].Has(ListedRom::HasCrc));
    EXPECT_FALSE(clone[1].Has(ListedRom::HasSha1));
    EXPECT_TRUE(clone[2].Has(ListedRom::IsDisk));
    // A disk keeps its status and its merge name just as a rom does.
    EXPECT_TRUE(clone[2].Has(ListedRom::BadDump));
    EXPECT_EQ(list.Text(clone[2].merge), QStringLiteral("game-hdd"));

    // A machine with no rom or disk still gets a row, with an empty span.
    EXPECT_TRUE(list.RomsOf(QStringLiteral("empty")).empty());

    // Device references use the same rows: row 0 is neogeo with none, and row 1 is game with
    // ym2610, so the z80 of the dropped bad/name must not shift onto a kept row.
    EXPECT_TRUE(list.knowledge.DeviceRefs(0).empty());
    const std::vector<std::uint32_t> devices = list.knowledge.DeviceRefs(1);
    ASSERT_EQ(devices.size(), 1u);
    // DeviceRefs gives indices, which are turned into names through knowledge.Name.
    EXPECT_EQ(list.knowledge.Name(devices[0]), QStringLiteral("ym2610"));
}

TEST(MachineRoms, AnotherImportReplacesTheEntries)
{
    ListFixture list;
    list.Parse(RomsList);
    list.knowledge.Clear();
    list.Parse(
        QStringLiteral("<mame><machine name=\"one\"><rom name=\"a\" size=\"3\" crc=\"00000003\"/></machine></mame>"));
    // After Clear, the second import leaves only its own machine in the knowledge, and that
    // machine's row is found by name.
    EXPECT_EQ(list.knowledge.Size(), 1u);
    ASSERT_EQ(list.RomsOf(QStringLiteral("one")).size(), 1u);
    EXPECT_EQ(list.Text(list.RomsOf(QStringLiteral("one"))[0].name), QStringLiteral("a"));
}

// Every rom element of the emulator's own list is read, none twice.
TEST(MachineRoms, RealListHoldsEveryRomElement)
{
    const QString mame = QStringLiteral("/usr/games/mame");
    // Skipped when the emulator is not at that path, so the test needs no other setup.
    if (!QFileInfo(mame).isExecutable())
        GTEST_SKIP() << "MAME is not installed at /usr/games/mame (Debian package mame)";
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mame.xml"));
    QProcess emulator;
    emulator.setStandardOutputFile(path);
    // The emulator writes its whole machine list to standard output, which goes into a file in a
    // temporary folder that is removed with folder.
    emulator.start(mame, {QStringLiteral("-listxml")});
    // Waits up to 300000 ms, which is five minutes, and needs exit code 0 before the file is read.
    ASSERT_TRUE(emulator.waitForFinished(300000) && emulator.exitCode() == 0);

    ListText text;
    text.LoadFromFile(path);
    // The same loaded bytes are both counted here and handed to Parse, so both sides read
    // identical text.
    const QByteArrayView bytes = text.Text();
    std::size_t romElements = 0;
    // Counts each occurrence of "<rom " by searching again from one past each hit; the space
    // leaves out longer tag names that begin with rom.
    for (qsizetype at = bytes.indexOf("<rom "); at >= 0; at = bytes.indexOf("<rom ", at + 1))
        ++romElements;

    ListFixture list;
    MachineListImport::Parse(text, list.categories, MachineTables{list.romList, list.knowledge},
                             {list.log, list.progress, list.pump});
    std::size_t roms = 0;
    for (std::size_t row = 0; row < list.romList.size(); ++row) {
        // Disks are skipped, since only rom elements were counted.
        for (const ListedRom& rom : list.knowledge.RomsOf(row))
            roms += rom.Has(ListedRom::IsDisk) ? 0 : 1;
    }
    // The lower bound makes an empty or cut-short list fail, even though both counts would then
    // agree.
    EXPECT_GT(romElements, 300000u);
    EXPECT_EQ(roms, romElements);
}

} // namespace
} // namespace quarvel
