#pragma once

#include "fileops/JournalLine.h"

#include <QString>

#include <chrono>

namespace quarvel {

// The journal one operation writes as it goes: its header, then one line per archive once the
// archive has been acted on, each line handed to the system before the next archive is touched,
// so that a crash of the program loses at most the line being written and the journal never
// names an archive that was not acted on. The lines reach the disk a quarter second apart, so a
// crash of the whole system may lose the last quarter second's lines, while the archives they
// name are each still in one place with their bytes. The journal is made before the first
// archive, so that a journal that cannot be written stops the operation before it touches
// anything, and goes again when it names no archive: an operation that did nothing leaves
// nothing to undo in the way of the one before.
class OperationJournal {
public:
    // Starts a journal of its own in folder, made when missing, named after the present time in
    // UTC so that the names sort as the operations ran. Throws a QuarvelError
    // "can't write the journal <path>: <reason>".
    OperationJournal(const QString& folder, const JournalHeader& header);
    ~OperationJournal();
    OperationJournal(const OperationJournal&) = delete;
    OperationJournal& operator=(const OperationJournal&) = delete;

    // Throws a QuarvelError as the constructor does.
    void Record(const JournalEntry& entry);
    const QString& Path() const { return path_; }

    // Marks a journal undone; throws a QuarvelError as the constructor does.
    static void MarkUndone(const QString& path, const QString& time);

private:
    void Append(const QByteArray& line);

    QString path_;
    int descriptor_ = -1;
    bool recorded_ = false;
    bool unsynced_ = false;
    std::chrono::steady_clock::time_point lastSync_ = std::chrono::steady_clock::now();
};

} // namespace quarvel
