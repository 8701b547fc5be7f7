#include "AuditFixture.h"

#include "files/Paths.h"
#include "support/NamedCases.h"
#include "support/TestFiles.h"

#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <atomic>
#include <functional>

namespace quarvel {
namespace {

using test::ArchiveSpec;
using test::AuditFixture;
using test::PrintTo;

const ArchiveSpec Parent{"parent", {"p1.bin", "p2.bin"}};
const ArchiveSpec Clone{"clone", {"c1.bin"}};

// The fixture's audit through a reader that counts the archives it reads, with a cache file of
// its own; each audit opens the file anew, as each run of the program does.
class CachedAudit {
public:
    explicit CachedAudit(SourceType type = SourceType::Zip)
        : type_(type)
    {
    }

    QString Audit(AuditLevel level = AuditLevel::Quick)
    {
        AuditCache cache(CachePath(), cacheLog_);
        const ArchiveReader counted = [this, inner = ReaderOf(type_, level)](const QString& path) {
            ++reads_;
            return inner(path);
        };
        const std::optional<std::vector<MachineAudit>> audits = fixture_.Audit(type_, counted, level, &cache);
        return audits ? test::AuditLines(*audits, fixture_.Machines()) : QStringLiteral("no audit");
    }

    // The archives read since the last call.
    int Reads() { return reads_.exchange(0); }
    QString CachePath() const { return fixture_.WorkPath(QStringLiteral("cache/audit.sqlite")); }
    QString ArchivePath(const char* machine) const { return fixture_.ArchivePath(QLatin1String(machine), type_); }
    AuditFixture& Fixture() { return fixture_; }
    // The lines of the cache itself, apart from the import's and the match's.
    const QStringList& CacheLines() const { return cacheLog_.lines; }

private:
    SourceType type_;
    AuditFixture fixture_;
    test::RecordingLog cacheLog_;
    std::atomic<int> reads_{0};
};

void SetModified(const QString& path, const QDateTime& time)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
}

QDateTime ModifiedOf(const QString& path)
{
    return QFileInfo(path).lastModified();
}

TEST(AuditCache, SecondAuditOfAnUnchangedCollectionReadsNoArchive)
{
    for (const SourceType type : {SourceType::Zip, SourceType::SevenZip}) {
        SCOPED_TRACE(ArchiveExtension(type).toStdString());
        CachedAudit audit(type);
        audit.Fixture().MakeArchive(Parent, type);
        audit.Fixture().MakeArchive(Clone, type);
        const QString first = audit.Audit();
        EXPECT_EQ(audit.Reads(), 2);
        EXPECT_EQ(audit.Audit(), first);
        EXPECT_EQ(audit.Reads(), 0);
        EXPECT_EQ(audit.CacheLines(), QStringList());
    }
}

// Bytes changed under an unchanged stamp are not seen: the cache answers without opening the file.
TEST(AuditCache, AnswersWithoutOpeningTheArchive)
{
    CachedAudit audit;
    audit.Fixture().MakeArchive(Parent, SourceType::Zip);
    ASSERT_EQ(audit.Audit(), QStringLiteral("parent complete "));
    const QString archive = audit.ArchivePath("parent");
    const QDateTime modified = ModifiedOf(archive);
    test::WriteFile(archive, QByteArray(QFileInfo(archive).size(), '\0'));
    SetModified(archive, modified);
    EXPECT_EQ(audit.Audit(), QStringLiteral("parent complete "));
}

// What each case changes of the parent's archive after a first audit, and what the second says.
struct StampCase {
    const char* name;
    std::function<void(CachedAudit&)> change;
    int reads;
    const char* second;
};

class StampCases : public ::testing::TestWithParam<StampCase> { };

TEST_P(StampCases, DecideWhetherTheArchiveIsReadAgain)
{
    const StampCase& c = GetParam();
    CachedAudit audit;
    audit.Fixture().MakeArchive(Parent, SourceType::Zip);
    ASSERT_EQ(audit.Audit(), QStringLiteral("parent complete "));
    audit.Reads();
    c.change(audit);
    EXPECT_EQ(audit.Audit(), QLatin1String(c.second));
    EXPECT_EQ(audit.Reads(), c.reads);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StampCases,
    ::testing::Values(StampCase{"Unchanged", [](CachedAudit&) {}, 0, "parent complete "},
                      StampCase{"ModificationTimeChanged",
                                [](CachedAudit& audit) { test::AgeFile(audit.ArchivePath("parent"), 60); }, 1,
                                "parent complete "},
                      // The time is put back as it was: the size alone tells the archive changed.
                      StampCase{"SizeChanged",
                                [](CachedAudit& audit) {
                                    const QDateTime modified = ModifiedOf(audit.ArchivePath("parent"));
                                    audit.Fixture().MakeArchive({"parent", {"p1.bin"}}, SourceType::Zip);
                                    SetModified(audit.ArchivePath("parent"), modified);
                                },
                                1, "parent incomplete missing p2.bin"},
                      // A change within the same tick of a coarse clock would keep the stamp: an archive
                      // changed a moment ago is read again until it has settled.
                      StampCase{"ChangedAMomentAgo",
                                [](CachedAudit& audit) {
                                    SetModified(audit.ArchivePath("parent"), QDateTime::currentDateTimeUtc());
                                    audit.Audit();
                                    audit.Reads();
                                },
                                1, "parent complete "}),
    test::CaseName());

TEST(AuditCache, KeepsEachLevelApart)
{
    CachedAudit audit;
    audit.Fixture().MakeArchive(Parent, SourceType::Zip);
    audit.Audit(AuditLevel::Quick);
    EXPECT_EQ(audit.Reads(), 1);
    EXPECT_EQ(audit.Audit(AuditLevel::Full), QStringLiteral("parent complete "));
    EXPECT_EQ(audit.Reads(), 1);
    EXPECT_EQ(audit.Audit(AuditLevel::Full), QStringLiteral("parent complete "));
    EXPECT_EQ(audit.Reads(), 0);
}

void RunSql(const QString& path, const char* sql)
{
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &database), SQLITE_OK);
    char* error = nullptr;
    const int status = sqlite3_exec(database, sql, nullptr, nullptr, &error);
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(database);
    ASSERT_EQ(status, SQLITE_OK) << message;
}

qint64 CachedRows(const QString& path)
{
    sqlite3* database = nullptr;
    sqlite3_stmt* count = nullptr;
    qint64 rows = -1;
    if (sqlite3_open(QFile::encodeName(path).constData(), &database) == SQLITE_OK
        && sqlite3_prepare_v2(database, "SELECT count(*) FROM archives", -1, &count, nullptr) == SQLITE_OK
        && sqlite3_step(count) == SQLITE_ROW)
        rows = sqlite3_column_int64(count, 0);
    sqlite3_finalize(count);
    sqlite3_close(database);
    return rows;
}

// What each case leaves in place of the cache file written by a first audit.
struct DamageCase {
    const char* name;
    std::function<void(const QString& cachePath)> damage;
};

class DamagedCacheCases : public ::testing::TestWithParam<DamageCase> { };

TEST_P(DamagedCacheCases, AreStartedAnewWithOneLine)
{
    CachedAudit audit;
    audit.Fixture().MakeArchive(Parent, SourceType::Zip);
    audit.Fixture().MakeArchive(Clone, SourceType::Zip);
    const QString first = audit.Audit();
    audit.Reads();
    GetParam().damage(audit.CachePath());

    EXPECT_EQ(audit.Audit(), first);
    EXPECT_EQ(audit.Reads(), 2);
    ASSERT_EQ(audit.CacheLines().size(), 1) << audit.CacheLines().join(u'\n').toStdString();
    EXPECT_TRUE(audit.CacheLines()[0].contains(QStringLiteral("started anew"))) << audit.CacheLines()[0].toStdString();
    // The cache started anew serves the next audit.
    EXPECT_EQ(audit.Audit(), first);
    EXPECT_EQ(audit.Reads(), 0);
    EXPECT_EQ(audit.CacheLines().size(), 1);
}

// A cache of many rows, so that cutting it leaves some of its pages out.
void FillWithRows(const QString& path)
{
    RunSql(path, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                 "INSERT INTO archives SELECT 0, '/nowhere/' || i || '.zip', i, i, zeroblob(4) FROM n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedCacheCases,
    ::testing::Values(
        DamageCase{
            "GarbageBytes",
            [](const QString& path) { test::WriteFile(path, QByteArray("not a database at all\n").repeated(200)); }},
        DamageCase{"Truncated",
                   [](const QString& path) {
                       FillWithRows(path);
                       QFile file(path);
                       ASSERT_TRUE(file.resize(file.size() / 2));
                   }},
        DamageCase{"EmptiedHeader",
                   [](const QString& path) {
                       QByteArray bytes = test::ReadFile(path);
                       bytes.replace(0, 100, QByteArray(100, '\0'));
                       test::WriteFile(path, bytes);
                   }},
        DamageCase{"AnotherProgramsDatabase",
                   [](const QString& path) {
                       QFile::remove(path);
                       RunSql(path, "CREATE TABLE people(name TEXT); INSERT INTO people VALUES('ann')");
                   }},
        DamageCase{"AnotherVersion", [](const QString& path) { RunSql(path, "PRAGMA user_version = 99"); }},
        DamageCase{"ListingThatDoesNotParse",
                   [](const QString& path) { RunSql(path, "UPDATE archives SET listing = x'ffffffff01'"); }}),
    test::CaseName());

TEST(AuditCache, DropsArchivesNoLongerThere)
{
    CachedAudit audit;
    audit.Fixture().MakeArchive(Parent, SourceType::Zip);
    audit.Fixture().MakeArchive(Clone, SourceType::Zip);
    audit.Audit();
    ASSERT_EQ(CachedRows(audit.CachePath()), 2);
    ASSERT_TRUE(QFile::remove(audit.ArchivePath("clone")));
    audit.Audit();
    EXPECT_EQ(CachedRows(audit.CachePath()), 1);
}

// A folder's rows are read as those whose paths start with its own: the rows of its subfolders
// and of a folder whose name extends its name start alike, and an audit of the folder neither
// takes them for its archives nor drops them as gone.
TEST(AuditCache, KeepsTheRowsOfFoldersThatStartAlike)
{
    CachedAudit audit;
    audit.Fixture().MakeArchive(Parent, SourceType::Zip);
    audit.Audit();
    audit.Reads();
    const QString folder = ExtractFilePath(audit.ArchivePath("parent"));
    for (const QString& path :
         {folder + QStringLiteral("sub/parent.zip"), folder.chopped(1) + QStringLiteral("2/parent.zip")})
        RunSql(audit.CachePath(),
               QStringLiteral("INSERT INTO archives SELECT level, CAST('%1' AS BLOB), size, modified, "
                              "x'00000000' FROM archives WHERE path = CAST('%2' AS BLOB)")
                   .arg(path, audit.ArchivePath("parent"))
                   .toUtf8()
                   .constData());
    ASSERT_EQ(CachedRows(audit.CachePath()), 3);
    EXPECT_EQ(audit.Audit(), QStringLiteral("parent complete "));
    EXPECT_EQ(audit.Reads(), 0);
    EXPECT_EQ(CachedRows(audit.CachePath()), 3);
    EXPECT_EQ(audit.CacheLines(), QStringList());
}

} // namespace
} // namespace quarvel
