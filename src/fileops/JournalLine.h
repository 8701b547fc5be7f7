#pragma once

#include "fileops/FileStamp.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace quarvel {

// What an operation did to one archive.
enum class JournalAction { Trash, Delete, Move, Copy };

// The first line of a journal: which operation wrote it, when, and between which folders.
struct JournalHeader {
    QString operation; // as the user chose it: "Delete clone files", "Move Selection to (files)", ...
    QString time;
    QString sourceFolder;
    QString destinationFolder; // empty for deletions
};

// One archive an operation acted on, as its journal line records it once the action is done.
struct JournalEntry {
    JournalAction action = JournalAction::Move;
    QString source; // where the archive was
    QString target; // where it went: the destination, or its file in the trash; empty once deleted
    // The archive where it went, to know it there again; for a deletion, as it was before.
    FileStamp stamp;
    QString time; // when the action ended
};

// The journal's JSON lines, one object per line, and what they mean when read back. Lines are
// written whole with their line break, so a line a crash cut short does not parse.
class JournalLine {
public:
    static QByteArray OfHeader(const JournalHeader& header);
    static QByteArray OfEntry(const JournalEntry& entry);
    // The line that marks the journal undone, so that it is never undone twice.
    static QByteArray OfUndone(const QString& time);

    // What one line read back holds; nothing for a line that is no journal line.
    struct Read {
        std::optional<JournalHeader> header;
        std::optional<JournalEntry> entry;
        std::optional<QString> undoneTime;
    };
    static std::optional<Read> Parse(const QByteArray& line);

    // The present time as the journal writes it: local, with its offset and milliseconds.
    static QString Now();
};

} // namespace quarvel
