#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace quarvel {

// What tells an archive left somewhere by an operation from whatever came there since: its size and
// its modification time to the nanosecond. Every write changes the time, and a copy carries its
// source's time, so an unchanged stamp means unchanged bytes without reading one of them.
struct FileStamp {
    qint64 size = 0;
    qint64 modifiedNs = 0; // since 1970, in UTC

    // The stamp of the entry itself (a link as a link), or nothing when there is none.
    static std::optional<FileStamp> Of(const QString& path);
    // The stamp of the file path leads to, through any links, or nothing when there is none.
    static std::optional<FileStamp> OfTarget(const QString& path);

    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

} // namespace quarvel
