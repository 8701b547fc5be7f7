#pragma once

#include "fileops/JournalLine.h"

#include <QString>

#include <vector>

namespace quarvel {

// A journal as read back from its file.
struct JournalFile {
    QString path;
    JournalHeader header;
    std::vector<JournalEntry> entries; // in the order the archives were acted on
    QString undoneTime; // empty until the journal is undone
    std::vector<int> unreadableLines; // numbered from 1: lines that hold no journal line

    bool IsUndone() const { return !undoneTime.isEmpty(); }

    // Throws a QuarvelError "can't read the journal <path>: <reason>" for a file that cannot be
    // read or does not start with a journal's header line.
    static JournalFile Read(const QString& path);
};

} // namespace quarvel
