/*
 * Builds one small archive per case, as a zip or a 7z file and possibly damaged, then audits it at
 * the Quick and the Full level and checks how the machine's audit line begins. In every case here
 * the Quick level reports the archive complete. Only the Full level, which reads the entries'
 * data, finds a flipped byte (a size and crc mismatch), data that will not decompress (unreadable)
 * and a sha1 the data does not have. The fixture both makes the archive and runs the audit, and it
 * supplies the machine list the lines are written against.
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

// One archive audited at both levels; each expectation is how the machine's line starts.
struct FullCase {
    const char* name;
    SourceType type;
    Damage damage;
    ArchiveSpec archive;
    const char* quick;
    const char* full;
};

class FullAuditCases : public ::testing::TestWithParam<FullCase> { };

TEST_P(FullAuditCases, FindWhatOnlyTheDataShows)
{
    const FullCase& c = GetParam();
    AuditFixture fixture;
    fixture.MakeArchive(c.archive, c.type, c.damage);
    // Each pair puts a level with the prefix expected for it, so one archive is audited twice with
    // the same fixture.
    for (const auto& [level, expected] : {std::pair{AuditLevel::Quick, c.quick}, std::pair{AuditLevel::Full, c.full}}) {
        // Names the level in any failure, since both levels share the same assertions.
        SCOPED_TRACE(AuditLevelWords[std::size_t(level)]);
        // The reader is chosen by both source type and level; a missing result means the audit
        // itself failed, so the line check is skipped.
        const std::optional<std::vector<MachineAudit>> audits = fixture.Audit(c.type, ReaderOf(c.type, level), level);
        ASSERT_TRUE(audits.has_value());
        const QString lines = test::AuditLines(*audits, fixture.Machines());
        // Only the start of the line is compared, so details after the prefix, such as the crc
        // value, may vary; the whole text is printed on failure.
        EXPECT_TRUE(lines.startsWith(QLatin1String(expected))) << lines.toStdString();
    }
}

// Two entries, so a damaged archive still has an intact second entry next to the broken first one.
const ArchiveSpec Parent{"parent", {"p1.bin", "p2.bin"}};

INSTANTIATE_TEST_SUITE_P(
    Cases, FullAuditCases,
    ::testing::Values(
        FullCase{"IntactZip", SourceType::Zip, Damage::None, Parent, "parent complete ", "parent complete "},
        FullCase{"IntactSevenZip", SourceType::SevenZip, Damage::None, Parent, "parent complete ", "parent complete "},
        FullCase{"FlippedByteUnderTheZipDirectorysCrc", SourceType::Zip, Damage::FlippedDataByte, Parent,
                 "parent complete ", "parent bad bad p1.bin: size 330 crc "},
        FullCase{"FlippedByteUnderTheSevenZipHeadersCrc", SourceType::SevenZip, Damage::FlippedDataByte, Parent,
                 "parent complete ", "parent bad bad p1.bin: size 330 crc "},
        FullCase{"DeflateDataThatDoesNotDecompress", SourceType::Zip, Damage::ZeroedData, Parent, "parent complete ",
                 "parent unreadable p1.bin: "},
        FullCase{"Lzma2DataThatDoesNotDecompress", SourceType::SevenZip, Damage::ZeroedData, Parent, "parent complete ",
                 "parent unreadable p1.bin: "},
        FullCase{"Sha1ThatTheDataDoesNotHave", SourceType::Zip, Damage::None, ArchiveSpec{"shagame", {"s1.bin"}},
                 "shagame complete ", "shagame bad bad s1.bin: sha1 "}),
    test::CaseName());

} // namespace
} // namespace quarvel
