#pragma once

#include "archives/ArchiveEntry.h"
#include "audit/AuditStatus.h"
#include "fileops/FileStamp.h"

#include <QHash>
#include <QString>
#include <QStringView>

#include <array>
#include <mutex>
#include <optional>
#include <unordered_map>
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
        bool lookedFor = false; // since the last save
    };
    // Texts looked up by a view of part of a path, without making a text of that part.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(QStringView text) const { return qHash(text); }
    };
    struct TextEqual {
        using is_transparent = void;
        bool operator()(QStringView one, QStringView other) const { return one == other; }
    };
    template <typename Value>
    using TextMap = std::unordered_map<QString, Value, TextHash, TextEqual>;
    // The archives of one folder by file name, read from the file when an audit first looks there.
    // The listings read lie one after another in one buffer, which the archives' listings view.
    struct Folder {
        TextMap<Cached> archives;
        QByteArray listings;
        bool lookedInto = false; // since the last save
    };
    // By folder, each ending with its delimiter.
    using Folders = std::array<TextMap<Folder>, 2>;
    using Kept = std::array<QHash<QString, Cached>, 2>;
    struct Drop {
        std::size_t level;
        QString folder;
        QString name;
    };

    void Open();
    void Close();
    void Check();
    Folder& FolderOf(AuditLevel level, const QString& folder);
    void LoadFolder(AuditLevel level, const QString& folder, Folder& into);
    std::vector<Drop> ArchivesGone() const;
    void StartAnew();
    void Write(const std::vector<Drop>& gone);
    void Forget(const std::vector<Drop>& gone);
    void Remember();

    QString path_;
    LogSink& log_;
    sqlite3* database_ = nullptr;
    Folders folders_;
    std::mutex mutex_;
    Kept kept_;
    // Why a listing did not unpack: from then on nothing of the file is trusted.
    QString damage_;
};

} // namespace quarvel
