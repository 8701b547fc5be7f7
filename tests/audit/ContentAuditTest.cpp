#include "audit/ContentAudit.h"
#include "catalogue/CategoryTable.h"
#include "catalogue/MachineListImport.h"
#include "fileops/CancelFlag.h"
#include "reporting/EventPump.h"
#include "reporting/ProgressSink.h"
#include "romfolder/SourceFolder.h"
#include "support/NamedCases.h"
#include "support/RecordingSinks.h"
#include "support/TestFiles.h"
#include "text/StringList.h"
#include "text/TextLines.h"

#include "../archives/SevenZipCommand.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <zlib.h>

#include <numeric>
#include <map>

namespace quarvel {
namespace {

using test::PrintTo;

// The bytes of every ROM the list names; a list is written from their sizes and CRCs.
const std::map<QString, QByteArray>& RomBytes()
{
    static const std::map<QString, QByteArray> bytes{
        {QStringLiteral("p1.bin"), QByteArray("parent one ").repeated(30)},
        {QStringLiteral("p2.bin"), QByteArray("parent two ").repeated(20)},
        {QStringLiteral("c1.bin"), QByteArray("clone own ").repeated(25)},
        {QStringLiteral("bios.rom"), QByteArray("bios code ").repeated(40)},
        {QStringLiteral("bg.bin"), QByteArray("bios game ").repeated(15)},
        {QStringLiteral("dev.bin"), QByteArray("device ").repeated(12)},
        {QStringLiteral("dg.bin"), QByteArray("device game ").repeated(9)},
    };
    return bytes;
}

QString RomTag(const QString& name, const QString& merge = {})
{
    const QByteArray& bytes = RomBytes().at(merge.isEmpty() ? name : merge);
    const auto crc = std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size())));
    return QStringLiteral("<rom name=\"%1\"%2 size=\"%3\" crc=\"%4\"/>")
        .arg(name, merge.isEmpty() ? QString() : QStringLiteral(" merge=\"%1\"").arg(merge))
        .arg(bytes.size())
        .arg(crc, 8, 16, QLatin1Char('0'));
}

QString FixtureList()
{
    return QStringLiteral("<mame>\n"
                          "<machine name=\"bios\" isbios=\"yes\">%1</machine>\n"
                          "<machine name=\"parent\">%2%3<rom name=\"pal.u1\" size=\"260\" status=\"nodump\"/></machine>\n"
                          "<machine name=\"clone\" cloneof=\"parent\" romof=\"parent\">%4%5</machine>\n"
                          "<machine name=\"biosgame\" romof=\"bios\">%6%7</machine>\n"
                          "<machine name=\"device\" isdevice=\"yes\">%8</machine>\n"
                          "<machine name=\"devgame\">%9<device_ref name=\"device\"/></machine>\n"
                          "</mame>\n")
        .arg(RomTag(QStringLiteral("bios.rom")), RomTag(QStringLiteral("p1.bin")), RomTag(QStringLiteral("p2.bin")),
             RomTag(QStringLiteral("p1.bin"), QStringLiteral("p1.bin")), RomTag(QStringLiteral("c1.bin")),
             RomTag(QStringLiteral("bios.rom"), QStringLiteral("bios.rom")), RomTag(QStringLiteral("bg.bin")),
             RomTag(QStringLiteral("dev.bin")), RomTag(QStringLiteral("dg.bin")));
}

// An archive as a case writes it: its machine and its entries, each "path" (the ROM's bytes
// under its own name), "path=ROM" (another ROM's bytes) or "path=!text" (other bytes).
struct ArchiveSpec {
    const char* machine;
    QStringList entries;
};

enum class Damage { None, Truncated, Empty, OtherType };

struct Expected {
    const char* machine;
    AuditStatus status;
    QStringList problems;
    QStringList unknown = {};
};

struct AuditCase {
    const char* name;
    std::vector<ArchiveSpec> archives;
    std::vector<Expected> expected;
    Damage damage = Damage::None; // done to the first archive
    SourceType type = SourceType::Zip;
};

QByteArray EntryBytes(const QString& spec, QString& path)
{
    path = spec.section(u'=', 0, 0);
    const QString source = spec.section(u'=', 1);
    if (source.startsWith(u'!'))
        return source.mid(1).toUtf8();
    return RomBytes().at(source.isEmpty() ? path.section(u'/', -1) : source);
}

class AuditFixture {
public:
    void MakeArchive(const ArchiveSpec& spec, SourceType type, Damage damage)
    {
        const QString content = work_.filePath(QStringLiteral("content-%1").arg(spec.machine));
        for (const QString& entry : spec.entries) {
            QString path;
            const QByteArray bytes = EntryBytes(entry, path);
            test::WriteFile(content + u'/' + path, bytes);
        }
        const QString archive = ArchivePath(spec.machine, type);
        const bool otherType = damage == Damage::OtherType;
        test::SevenZipCommand::AddFolder(archive + QStringLiteral(".made"), content,
                                         {(type == SourceType::Zip) != otherType ? QStringLiteral("-tzip")
                                                                                 : QStringLiteral("-t7z")});
        QByteArray bytes = test::ReadFile(archive + QStringLiteral(".made"));
        QFile::remove(archive + QStringLiteral(".made"));
        if (damage == Damage::Truncated)
            bytes.truncate(bytes.size() / 2);
        if (damage == Damage::Empty)
            bytes.clear();
        test::WriteFile(archive, bytes);
    }

    QString ArchivePath(const QString& machine, SourceType type) const
    {
        return source_.filePath(machine + u'.' + ArchiveExtension(type));
    }

    std::optional<std::vector<MachineAudit>> Audit(SourceType type, const ArchiveReader& reader)
    {
        lines_.SetText(FixtureList());
        MachineListImport::Parse(lines_, categories_, MachineTables{machines_, clones_, originals_, knowledge_},
                                 {log_, progress_, pump_});
        const QString folder = source_.path() + u'/';
        MatchRomFiles(machines_, folder, ArchiveExtension(type), log_, progress_, pump_);
        RowIndexes every(machines_.size());
        std::iota(every.begin(), every.end(), std::size_t(0));
        const ContentAudit audit({machines_, knowledge_, folder, ArchiveExtension(type)}, reader);
        return audit.Run(every, {log_, progress_, pump_}, cancel_);
    }

    const RomTable& Machines() const { return machines_; }
    CancelFlag& Cancel() { return cancel_; }

private:
    QTemporaryDir work_;
    QTemporaryDir sourceDir_;
    QDir source_{sourceDir_.path()};
    TextLines lines_;
    CategoryTable categories_;
    RomTable machines_;
    StringList clones_;
    StringList originals_;
    MachineKnowledge knowledge_;
    test::RecordingLog log_;
    NoProgress progress_;
    NoEventPump pump_;
    CancelFlag cancel_;
};

class ContentAuditCases : public ::testing::TestWithParam<AuditCase> {};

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
        EXPECT_EQ(fixture.Machines()[audits[i].row].RomFile, QLatin1String(expected.machine));
        EXPECT_EQ(AuditStatusWords[std::size_t(audits[i].status)],
                  std::string(AuditStatusWords[std::size_t(expected.status)]));
        if (expected.status != AuditStatus::Unreadable)
            EXPECT_EQ(audits[i].problems.join(u'|').toStdString(), expected.problems.join(u'|').toStdString());
        else
            EXPECT_FALSE(audits[i].problems.isEmpty());
        EXPECT_EQ(audits[i].unknownEntries, expected.unknown);
    }
}

const QStringList ParentRoms{QStringLiteral("p1.bin"), QStringLiteral("p2.bin")};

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
                  {{"parent", AuditStatus::Bad, {"clone: bad c1.bin: size 11 crc 23590b74, expected size 250 crc "
                                                 "0761d43a"}}}},
        AuditCase{"MissingRom",
                  {{"parent", {"p1.bin"}}},
                  {{"parent", AuditStatus::Incomplete, {"missing p2.bin"}}}},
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
        AuditCase{"TruncatedArchive",
                  {{"parent", ParentRoms}},
                  {{"parent", AuditStatus::Unreadable, {}}},
                  Damage::Truncated},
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
    fixture.Cancel().Request();
    EXPECT_FALSE(fixture.Audit(SourceType::Zip, ReaderOf(SourceType::Zip)).has_value());
}

} // namespace
} // namespace quarvel
