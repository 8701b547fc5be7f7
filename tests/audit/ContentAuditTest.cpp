/*
 * Table-driven checks of the content audit over the fixture's machines. Each case writes its
 * archives, damaging only the first, and audits every machine with the reader for the case's type.
 * It then compares the audits one by one with the expected machine, status, problems and unknown
 * entries. Machines without an archive give no audit, so the counts must match. A last test checks
 * that a cancel request yields no audit at all.
 */
#include "AuditFixture.h"

#include "support/NamedCases.h"

#include <gtest/gtest.h>

namespace quarvel {
namespace {

using test::ArchiveSpec;
using test::AuditFixture;
using test::Damage;
using test::PrintTo;

struct Expected {
    const char* machine;
    AuditStatus status;
    QStringList problems;
    // Entries the audit could not place; empty unless a case names them.
    QStringList unknown = {};
};

struct AuditCase {
    const char* name;
    std::vector<ArchiveSpec> archives;
    std::vector<Expected> expected;
    Damage damage = Damage::None; // done to the first archive
    SourceType type = SourceType::Zip;
};

class ContentAuditCases : public ::testing::TestWithParam<AuditCase> { };

// Audits arrive in the list's row order, not the order archives were written: MachineWithItsBios
// writes biosgame first yet expects bios first.
TEST_P(ContentAuditCases, GiveEachPresentMachineItsStatus)
{
    const AuditCase& c = GetParam();
    AuditFixture fixture;
    for (std::size_t i = 0; i < c.archives.size(); ++i)
        fixture.MakeArchive(c.archives[i], c.type, i == 0 ? c.damage : Damage::None);
    const std::optional<std::vector<MachineAudit>> audited = fixture.Audit(c.type, ReaderOf(c.type));
    ASSERT_TRUE(audited.has_value());
    const std::vector<MachineAudit>& audits = *audited;
    ASSERT_EQ(audits.size(), c.expected.size());
    for (std::size_t i = 0; i < audits.size(); ++i) {
        const Expected& expected = c.expected[i];
        SCOPED_TRACE(expected.machine);
        EXPECT_EQ(fixture.Machines()[audits[i].row].RomFile(), QLatin1String(expected.machine));
        // Compared as words so that a failure prints the status names.
        EXPECT_EQ(AuditStatusWords[std::size_t(audits[i].status)],
                  std::string(AuditStatusWords[std::size_t(expected.status)]));
        // For an unreadable archive only the presence of a problem is checked, not its text.
        if (expected.status != AuditStatus::Unreadable)
            EXPECT_EQ(audits[i].problems.join(u'|').toStdString(), expected.problems.join(u'|').toStdString());
        else
            EXPECT_FALSE(audits[i].problems.isEmpty());
        EXPECT_EQ(audits[i].unknownEntries, expected.unknown);
    }
}

const QStringList ParentRoms{QStringLiteral("p1.bin"), QStringLiteral("p2.bin")};

// The bad-ROM sizes are those of the substituted text against the fixture's bytes: "other bytes"
// is 11 against 25 copies of the 10-byte "clone own ", 250; "not the dump" is 12 against 220;
// "broken" is 6 against 84. A clone or biosgame alone misses the merged ROM and needs the other
// archive. A machine without its device lacks no ROM of its own and only needs device.zip.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContentAuditCases,
    ::testing::Values(
        AuditCase{"NonMergedSet",
                  {{"parent", ParentRoms}, {"clone", {"p1.bin", "c1.bin"}}},
                  {{"parent", AuditStatus::Complete, {}}, {"clone", AuditStatus::Complete, {}}}},
        AuditCase{"SplitSet",
                  {{"parent", ParentRoms}, {"clone", {"c1.bin"}}},
                  {{"parent", AuditStatus::Complete, {}}, {"clone", AuditStatus::Complete, {}}},
                  Damage::None,
                  SourceType::SevenZip},
        AuditCase{"MergedSetWithTheCloneInItsFolder",
                  {{"parent", {"p1.bin", "p2.bin", "clone/c1.bin"}}},
                  {{"parent", AuditStatus::Complete, {}}}},
        AuditCase{"MergedSetWithTheCloneAtTheTop",
                  {{"parent", {"p1.bin", "p2.bin", "c1.bin"}}},
                  {{"parent", AuditStatus::Complete, {}}},
                  Damage::None,
                  SourceType::SevenZip},
        AuditCase{"MergedCloneWithABadRom",
                  {{"parent", {"p1.bin", "p2.bin", "clone/c1.bin=!other bytes"}}},
                  {{"parent",
                    AuditStatus::Bad,
                    {"clone: bad c1.bin: size 11 crc 23590b74, expected size 250 crc "
                     "0761d43a"}}}},
        AuditCase{"MissingRom", {{"parent", {"p1.bin"}}}, {{"parent", AuditStatus::Incomplete, {"missing p2.bin"}}}},
        AuditCase{"RomFoundByCrcUnderAnotherName",
                  {{"parent", {"renamed.bin=p1.bin", "p2.bin"}}},
                  {{"parent", AuditStatus::Complete, {}}}},
        AuditCase{"WrongCrc",
                  {{"parent", {"p1.bin", "p2.bin=!not the dump"}}},
                  {{"parent", AuditStatus::Bad, {"bad p2.bin: size 12 crc 6b5a3efa, expected size 220 crc 34638c70"}}},
                  Damage::None,
                  SourceType::SevenZip},
        AuditCase{"UnknownEntry",
                  {{"parent", {"p1.bin", "p2.bin", "readme.txt=!hello"}}},
                  {{"parent", AuditStatus::Complete, {}, {"readme.txt"}}}},
        AuditCase{
            "TruncatedArchive", {{"parent", ParentRoms}}, {{"parent", AuditStatus::Unreadable, {}}}, Damage::Truncated},
        AuditCase{"EmptyFile", {{"parent", ParentRoms}}, {{"parent", AuditStatus::Unreadable, {}}}, Damage::Empty},
        AuditCase{"ArchiveOfTheOtherType",
                  {{"parent", ParentRoms}},
                  {{"parent", AuditStatus::Unreadable, {}}},
                  Damage::OtherType,
                  SourceType::SevenZip},
        AuditCase{"CloneOfASplitSetWithoutItsParent",
                  {{"clone", {"c1.bin"}}},
                  {{"clone", AuditStatus::Incomplete, {"missing p1.bin", "needs parent.zip"}}}},
        AuditCase{"MachineWithItsBios",
                  {{"biosgame", {"bg.bin"}}, {"bios", {"bios.rom"}}},
                  {{"bios", AuditStatus::Complete, {}}, {"biosgame", AuditStatus::Complete, {}}}},
        AuditCase{"MachineWithoutItsBios",
                  {{"biosgame", {"bg.bin"}}},
                  {{"biosgame", AuditStatus::Incomplete, {"missing bios.rom", "needs bios.zip"}}}},
        AuditCase{"MachineWithoutItsDevice",
                  {{"devgame", {"dg.bin"}}},
                  {{"devgame", AuditStatus::Incomplete, {"needs device.zip"}}}},
        AuditCase{"MachineWithABadDevice",
                  {{"devgame", {"dg.bin"}}, {"device", {"dev.bin=!broken"}}},
                  {{"device", AuditStatus::Bad, {"bad dev.bin: size 6 crc e2abac74, expected size 84 crc 71b5e626"}},
                   {"devgame", AuditStatus::Incomplete, {"device device is bad"}}}}),
    test::CaseName());

// Reading stops at the cancel request: no audit is given, rather than one of half the archives.
TEST(ContentAudit, CancelGivesNoAudit)
{
    AuditFixture fixture;
    fixture.MakeArchive({"parent", ParentRoms}, SourceType::Zip, Damage::None);
    // Requested before the audit starts, so the one archive is never audited.
    fixture.Cancel().Request();
    EXPECT_FALSE(fixture.Audit(SourceType::Zip, ReaderOf(SourceType::Zip)).has_value());
}

} // namespace
} // namespace quarvel
