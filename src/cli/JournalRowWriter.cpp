/*
 * Writes one tab-separated row per journal into a RowBuffer, after a header row queued by the
 * constructor.
 */
#include "cli/JournalRowWriter.h"

#include "fileops/JournalFile.h"

namespace quarvel {

JournalRowWriter::JournalRowWriter(std::FILE* stream)
    : out_(stream)
{
    out_.Pending() = "File\tTime\tOperation\tArchives\tUndone\n";
}

void JournalRowWriter::Write(const JournalFile& journal)
{
    QByteArray& out = out_.Pending();
    for (const QString* text : {&journal.path, &journal.header.time, &journal.header.operation})
        out += RowText::OneLine(*text) + '\t';
    // The archive count is the number of journal entries, and OneLine keeps the undone time on the
    // same row.
    out += QByteArray::number(qsizetype(journal.entries.size())) + '\t' + RowText::OneLine(journal.undoneTime) + '\n';
    out_.RowDone();
}

} // namespace quarvel
