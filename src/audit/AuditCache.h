#pragma once

#include "archives/ArchiveEntry.h"
#include "audit/AuditStatus.h"
#include "fileops/FileStamp.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <array>
#include <mutex>
#include <optional>
#include <vector>

struct sqlite3;

namespace quarvel {

class LogSink;

// What earlier audits read from each archive, at each level, kept in an SQLite file and trusted
// only while the archive keeps the size and modification time it had when it was read: a second
// audit of an unchanged collection reads no archive. Only listings are kept; an archive that was
// refused is read again, as the reason may have been passing (a permission since granted).
class AuditCache {
public:
    // "<the user's cache folder>/Quarvel/audit.sqlite".
    static QString DefaultPath();

    // Opens the cache at path, creating it and its folder. A file that is damaged or not this
    // program's cache is never read from: it is removed and started anew, with one line to log,
    // where every line of the cache goes; log outlives the cache.
    AuditCache(const QString& path, LogSink& log);
    ~AuditCache();
    AuditCache(const AuditCache&) = delete;
    AuditCache& operator=(const AuditCache&) = delete;

    // The entries read at level from the archive at path, when it still has stamp. Safe from
    // several threads at once, as is Keep.
    std::optional<std::vector<ArchiveEntry>> Find(AuditLevel level, const QString& path, const FileStamp& stamp);
    void Keep(AuditLevel level, const QString& path, const FileStamp& stamp, const std::vector<ArchiveEntry>& entries);

    // Writes what was kept since the last save in one transaction, and drops the archives no
    // longer there that nothing looked for meanwhile, in the folders something was looked for in.
    // A listing found damaged meanwhile empties the cache first, with one line to log. A cache that
    // cannot be written costs only the next audit's time: the failure is one line to log, never thrown.
    void Save();

private:
    // A listing stays packed until an audit asks for it: most of a large cache is never unpacked
    // by an audit of one folder.
    struct Cached {
        FileStamp stamp;
        QByteArray listing;
    };
    using Archives = std::array<QHash<QString, Cached>, 2>;

    void Open();
    void Close();
    void Load();
    void StartAnew();
    void Write();

    QString path_;
    LogSink& log_;
    sqlite3* database_ = nullptr;
    Archives archives_;
    std::mutex mutex_;
    Archives kept_;
    std::array<QSet<QString>, 2> lookedFor_;
    // Why a listing did not unpack: from then on nothing of the file is trusted.
    QString damage_;
};

} // namespace quarvel
