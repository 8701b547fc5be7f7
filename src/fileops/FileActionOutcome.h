#pragma once

#include <QString>

namespace quarvel {

// What became of one file action. Anything but Done left every file as it was.
enum class FileActionResult {
    Done,
    NoFolder, // a path without a folder part: nothing is ever done in the current folder
    SourceMissing,
    SourceIsFolder, // folders are never deleted, moved or copied
    NotARegularFile, // nor are FIFOs, sockets and devices
    DestinationExists,
    SameFile, // source and destination name one file, perhaps through a link or another spelling
    Failed, // the system refused, or a write failed (a full disk, a read-only folder)
};

// A file action's result with the system's reason for it, so that a log line can say why an archive
// was not deleted, moved or copied.
struct FileActionOutcome {
    FileActionResult result = FileActionResult::Done;
    int error = 0; // the errno the system gave; 0 where the result says it all

    bool IsDone() const { return result == FileActionResult::Done; }
    // The system's text for the error ("Permission denied"), else the result's own ("Not a regular file").
    QString Reason() const;
};

} // namespace quarvel
