/*
 * Keeps archive listings in an SQLite table keyed by level and UTF-8 path, for readers on several
 * threads. Find loads a folder's rows into folders_ on the first lookup there and unpacks one
 * listing on a hit; Keep packs a fresh listing into kept_; both hold mutex_. Save takes no lock,
 * so it runs once those calls are over: it writes kept_ and drops vanished archives in one
 * transaction, then merges kept_ into the loaded folders and clears the run's marks. A listing
 * that fails to unpack sets damage_, after which Find misses and Save empties the table.
 */
#include "audit/AuditCache.h"

#include "audit/DirectoryBlob.h"
#include "base/QuarvelError.h"
#include "files/Paths.h"
#include "reporting/LogSink.h"
#include "text/TextFunctions.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <algorithm>

#include <sqlite3.h>

namespace quarvel {

namespace {

// "Qvac" in the file's header: a database of another program never reads as this cache.
constexpr int ApplicationId = 0x51766163;
constexpr int SchemaVersion = 1;
// A change within the same tick of a coarse clock (FAT keeps two seconds) leaves an archive's
// stamp as it was; an archive changed that recently is read again next time instead.
constexpr qint64 SettledNs = 2'000'000'000;
// How long a statement waits for another connection's lock before failing as busy.
constexpr int BusyWaitMs = 5000;

QString ErrorOf(sqlite3* database)
{
    return QString::fromUtf8(sqlite3_errmsg(database));
}

// Finalizes its statement on any exit, exceptions included; copying is deleted so no statement is
// finalized twice.
class Statement {
public:
    Statement(sqlite3* database, const char* sql)
        : database_(database)
    {
        if (sqlite3_prepare_v2(database, sql, -1, &statement_, nullptr) != SQLITE_OK)
            throw QuarvelError(ErrorOf(database));
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // True while there is a row to read.
    bool Step()
    {
        const int status = sqlite3_step(statement_);
        if (status == SQLITE_ROW)
            return true;
        // Any other status, such as busy past the wait or a corrupt page, throws.
        if (status != SQLITE_DONE)
            throw QuarvelError(ErrorOf(database_));
        return false;
    }
    void Reset() { sqlite3_reset(statement_); }

    void Bind(int at, qint64 value) { sqlite3_bind_int64(statement_, at, value); }
    void Bind(int at, const QByteArray& bytes)
    {
        // SQLITE_TRANSIENT has SQLite copy the bytes, so a temporary from toUtf8 may end right
        // after the call.
        sqlite3_bind_blob64(statement_, at, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
    }
    qint64 Integer(int at) const { return sqlite3_column_int64(statement_, at); }
    // Valid only until the next Step or Reset, so callers copy it before stepping again.
    QByteArrayView Blob(int at) const
    {
        const void* bytes = sqlite3_column_blob(statement_, at);
        return {static_cast<const char*>(bytes), sqlite3_column_bytes(statement_, at)};
    }

private:
    sqlite3* database_;
    sqlite3_stmt* statement_ = nullptr;
};

void Execute(sqlite3* database, const char* sql)
{
    if (sqlite3_exec(database, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw QuarvelError(ErrorOf(database));
}

qint64 Number(sqlite3* database, const char* sql)
{
    Statement statement(database, sql);
    return statement.Step() ? statement.Integer(0) : 0;
}

// A new file has no tables yet and no marks; it becomes this cache.
void Create(sqlite3* database)
{
    // The table and both marks commit together, so no file has the table without the marks Open
    // checks.
    Execute(database, "BEGIN IMMEDIATE");
    Execute(database, "CREATE TABLE archives(level INTEGER NOT NULL, path BLOB NOT NULL, size INTEGER NOT NULL, "
                      "modified INTEGER NOT NULL, listing BLOB NOT NULL, PRIMARY KEY(level, path)) WITHOUT ROWID");
    Execute(database, QStringLiteral("PRAGMA application_id = %1").arg(ApplicationId).toUtf8().constData());
    Execute(database, QStringLiteral("PRAGMA user_version = %1").arg(SchemaVersion).toUtf8().constData());
    Execute(database, "COMMIT");
}

QString StartedAnewLine(const QString& path, const QString& reason)
{
    return QStringLiteral("The audit cache %1 could not be used and was started anew: %2")
        .arg(QuotedPath(path), reason);
}

bool IsLevel(qint64 level)
{
    return level == qint64(AuditLevel::Quick) || level == qint64(AuditLevel::Full);
}

} // namespace

QString AuditCache::DefaultPath()
{
    return AddSlash(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
           + QStringLiteral("Quarvel/audit.sqlite");
}

AuditCache::AuditCache(const QString& path, LogSink& log)
    : path_(path)
    , log_(log)
{
    QDir().mkpath(ExtractFilePath(path));
    QString reason;
    try {
        Open();
        return;
    } catch (const QuarvelError& error) {
        reason = error.Message();
    }
    Close();
    // SQLite's journal, write-ahead log and shared-memory files go too, so nothing of the old file
    // stays beside the new one.
    for (const QString& suffix :
         {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(path + suffix);
    // If this fails too, database_ stays null: Find then always misses, and Keep and Save return
    // at once.
    try {
        Open();
        log.AppendLine(StartedAnewLine(path, reason));
    } catch (const QuarvelError& error) {
        Close();
        log.AppendLine(QStringLiteral("The audit cache %1 could not be used, and the audit goes without one: %2")
                           .arg(QuotedPath(path), error.Message()));
    }
}

AuditCache::~AuditCache()
{
    Close();
}

void AuditCache::Open()
{
    // With NOMUTEX SQLite does not guard the connection; during a read only Find touches it, under
    // mutex_.
    if (sqlite3_open_v2(QFile::encodeName(path_).constData(), &database_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK)
        throw QuarvelError(database_ ? ErrorOf(database_) : QStringLiteral("out of memory"));
    sqlite3_busy_timeout(database_, BusyWaitMs);
    // A commit is atomic in the write-ahead log without waiting for the disk: a power cut may lose
    // the last audit's rows, which only costs reading those archives again, never a wrong row.
    Execute(database_, "PRAGMA journal_mode = WAL");
    Execute(database_, "PRAGMA synchronous = NORMAL");
    const qint64 application = Number(database_, "PRAGMA application_id");
    const qint64 version = Number(database_, "PRAGMA user_version");
    // A new file has neither mark and no schema object; one with tables but application_id 0 is
    // refused as another program's.
    if (application == 0 && version == 0 && Number(database_, "SELECT count(*) FROM sqlite_master") == 0)
        Create(database_);
    else if (application != ApplicationId)
        throw QuarvelError(QStringLiteral("the file is another program's database"));
    else if (version != SchemaVersion)
        throw QuarvelError(QStringLiteral("the file is of another version of the cache"));
    Check();
}

void AuditCache::Close()
{
    sqlite3_close(database_);
    database_ = nullptr;
    // Rows loaded from a closed file must not serve lookups once it is removed and reopened.
    folders_ = {};
}

// Every row is stepped through once, here: the table's pages are all read, so a damaged file
// shows now, before any of it is trusted. The rows of a folder are kept when an audit first looks
// there, and a listing is checked when it is unpacked.
void AuditCache::Check()
{
    Statement rows(database_, "SELECT level FROM archives");
    while (rows.Step()) {
        if (!IsLevel(rows.Integer(0)))
            throw QuarvelError(QStringLiteral("a row has an unknown level"));
    }
}

AuditCache::Folder& AuditCache::FolderOf(AuditLevel level, const QString& folder)
{
    // try_emplace adds an empty folder only on its first lookup, so a folder already in folders_
    // is not read again.
    const auto [found, added] = folders_[std::size_t(level)].try_emplace(folder);
    if (added && database_ != nullptr)
        LoadFolder(level, folder, found->second);
    found->second.lookedInto = true;
    return found->second;
}

// The paths in folder are those from its UTF-8 bytes up to them followed by 0xFF, a byte UTF-8
// never holds; those of its subfolders among them are left out.
void AuditCache::LoadFolder(AuditLevel level, const QString& folder, Folder& into)
{
    Statement rows(database_, "SELECT path, size, modified, listing FROM archives "
                              "WHERE level = ?1 AND path >= ?2 AND path < ?3");
    const QByteArray prefix = folder.toUtf8();
    rows.Bind(1, qint64(level));
    rows.Bind(2, prefix);
    // For folder "roms/" the range from "roms/" to "roms/\xff" takes "roms/a.zip" and also
    // "roms/sub/b.zip", which the check below skips.
    rows.Bind(3, prefix + '\xff');
    // Offsets, not pointers, as the buffer may move while rows are appended; the Cached pointers
    // stay valid, since unordered_map inserts never move elements.
    std::vector<std::pair<Cached*, qsizetype>> listingStarts;
    while (rows.Step()) {
        const QString name = QString::fromUtf8(rows.Blob(0).sliced(prefix.size()));
        if (!ExtractFilePath(name).isEmpty())
            continue;
        Cached& archive =
            into.archives.insert_or_assign(name, Cached{FileStamp{rows.Integer(1), rows.Integer(2)}, {}}).first->second;
        listingStarts.emplace_back(&archive, into.listings.size());
        into.listings.append(rows.Blob(3));
    }
    // An end mark: listings of 10 and 4 bytes start at 0 and 10, the mark is 14, so their lengths
    // are 10 and 4.
    listingStarts.emplace_back(nullptr, into.listings.size());
    for (std::size_t i = 0; i + 1 < listingStarts.size(); ++i)
        listingStarts[i].first->listing = QByteArray::fromRawData(
            into.listings.constData() + listingStarts[i].second, listingStarts[i + 1].second - listingStarts[i].second);
}

std::optional<std::vector<ArchiveEntry>> AuditCache::Find(AuditLevel level, const QString& path, const FileStamp& stamp)
{
    const QString folder = ExtractFilePath(path);
    QByteArray listing;
    {
        const std::lock_guard lock(mutex_);
        // After a damaged listing every Find misses, so each archive is read again rather than
        // trusted.
        if (!damage_.isEmpty())
            return std::nullopt;
        try {
            TextMap<Cached>& archives = FolderOf(level, folder).archives;
            const auto found = archives.find(QStringView(path).sliced(folder.size()));
            if (found == archives.end())
                return std::nullopt;
            // Marked even on a changed stamp, so Save keeps the row of an archive still present.
            found->second.lookedFor = true;
            if (found->second.stamp != stamp)
                return std::nullopt;
            listing = found->second.listing;
        } catch (const QuarvelError& error) {
            damage_ = error.Message();
            return std::nullopt;
        }
    }
    // Outside the lock, so threads unpack at the same time.
    try {
        return DirectoryBlob::Unpack(listing);
    } catch (const QuarvelError& error) {
        const std::lock_guard lock(mutex_);
        damage_ = error.Message();
        return std::nullopt;
    }
}

void AuditCache::Keep(AuditLevel level, const QString& path, const FileStamp& stamp,
                      const std::vector<ArchiveEntry>& entries)
{
    // An archive modified 1.5 s ago gives 1.5e9 ns, below SettledNs, so it is not kept and the
    // next audit reads it again.
    const qint64 nowNs = QDateTime::currentMSecsSinceEpoch() * 1'000'000;
    if (database_ == nullptr || nowNs - stamp.modifiedNs < SettledNs)
        return;
    QByteArray listing = DirectoryBlob::Pack(entries);
    const std::lock_guard lock(mutex_);
    kept_[std::size_t(level)].insert(path, Cached{stamp, std::move(listing)});
}

void AuditCache::Save()
{
    if (database_ == nullptr)
        return;
    const std::vector<Drop> gone = ArchivesGone();
    // With nothing kept, dropped or damaged, no transaction is begun.
    const bool unchanged = damage_.isEmpty() && gone.empty()
                           && std::ranges::all_of(kept_, [](const auto& kept) { return kept.isEmpty(); });
    try {
        if (!unchanged) {
            // Emptying, writing and dropping commit or roll back as one.
            Execute(database_, "BEGIN IMMEDIATE");
            if (!damage_.isEmpty())
                StartAnew();
            Write(gone);
            Execute(database_, "COMMIT");
        }
    } catch (const QuarvelError& error) {
        sqlite3_exec(database_, "ROLLBACK", nullptr, nullptr, nullptr);
        log_.AppendLine(
            QStringLiteral("The audit cache %1 could not be written: %2").arg(QuotedPath(path_), error.Message()));
    }
    // Run whatever the write's result: dropped rows leave memory and kept ones join the loaded
    // folders.
    Forget(gone);
    Remember();
}

// The archives no longer there that nothing looked for, in the folders something was looked for in.
std::vector<AuditCache::Drop> AuditCache::ArchivesGone() const
{
    std::vector<Drop> gone;
    for (std::size_t level = 0; level < folders_.size(); ++level) {
        for (const auto& [folder, rows] : folders_[level]) {
            if (!rows.lookedInto)
                continue;
            for (const auto& [name, archive] : rows.archives) {
                // For rows a.zip and b.zip where only a.zip was asked for and b.zip was deleted,
                // b.zip is dropped and a.zip kept without a disk check.
                if (!archive.lookedFor && !QFile::exists(folder + name))
                    gone.push_back({level, folder, name});
            }
        }
    }
    return gone;
}

// Called inside Save's transaction; damage_ is cleared so later Finds trust the file again.
void AuditCache::StartAnew()
{
    Execute(database_, "DELETE FROM archives");
    folders_ = {};
    log_.AppendLine(StartedAnewLine(path_, damage_));
    damage_.clear();
}

void AuditCache::Write(const std::vector<Drop>& gone)
{
    // OR REPLACE overwrites the row of the same level and path; paths go in as UTF-8, the bytes
    // LoadFolder's range compares.
    Statement insert(database_, "INSERT OR REPLACE INTO archives(level, path, size, modified, listing) "
                                "VALUES(?1, ?2, ?3, ?4, ?5)");
    for (std::size_t level = 0; level < kept_.size(); ++level) {
        for (auto archive = kept_[level].cbegin(); archive != kept_[level].cend(); ++archive) {
            insert.Bind(1, qint64(level));
            insert.Bind(2, archive.key().toUtf8());
            insert.Bind(3, archive->stamp.size);
            insert.Bind(4, archive->stamp.modifiedNs);
            insert.Bind(5, archive->listing);
            insert.Step();
            insert.Reset();
        }
    }
    Statement remove(database_, "DELETE FROM archives WHERE level = ?1 AND path = ?2");
    for (const Drop& drop : gone) {
        remove.Bind(1, qint64(drop.level));
        remove.Bind(2, (drop.folder + drop.name).toUtf8());
        remove.Step();
        remove.Reset();
    }
}

void AuditCache::Forget(const std::vector<Drop>& gone)
{
    for (const Drop& drop : gone) {
        // The folder may be gone, as StartAnew forgets them all.
        const auto folder = folders_[drop.level].find(drop.folder);
        if (folder != folders_[drop.level].end())
            folder->second.archives.erase(drop.name);
    }
}

// What was kept joins the folders already read; a folder not read yet reads it from the file.
void AuditCache::Remember()
{
    for (std::size_t level = 0; level < kept_.size(); ++level) {
        for (auto archive = kept_[level].cbegin(); archive != kept_[level].cend(); ++archive) {
            const QString folder = ExtractFilePath(archive.key());
            const auto rows = folders_[level].find(folder);
            // A folder not loaded yet reads the written rows from the file when first looked into.
            if (rows != folders_[level].end())
                rows->second.archives.insert_or_assign(archive.key().sliced(folder.size()),
                                                       Cached{archive->stamp, archive->listing});
        }
    }
    // Cleared marks limit the next Save's sweep to what the next audit looks at.
    kept_ = {};
    for (TextMap<Folder>& folders : folders_) {
        for (auto& [folder, rows] : folders) {
            rows.lookedInto = false;
            for (auto& [name, archive] : rows.archives)
                archive.lookedFor = false;
        }
    }
}

} // namespace quarvel
