/*
 * Reads a whole journal file, splits it at line breaks and sorts each line by what it parses to.
 * The first line must be a header. Later entries are kept in file order, an undone mark sets the
 * undone time, and anything else is kept by its line number. Both failures come out as one
 * QuarvelError.
 */
#include "fileops/JournalFile.h"

#include "base/QuarvelError.h"
#include "files/Paths.h"
#include "text/TextFunctions.h"

#include <QFile>

namespace quarvel {

namespace {

QuarvelError ReadError(const QString& path, const QString& reason)
{
    return QuarvelError(QStringLiteral("can't read the journal %1: %2").arg(LogSafeText(path, WholeText), reason));
}

QByteArray ContentsOf(const QString& path)
{
    // A pipe or a device named as a journal would never end.
    if (IsSpecialFile(path))
        throw ReadError(path, QStringLiteral("not a regular file"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ReadError(path, file.errorString());
    return file.readAll();
}

} // namespace

JournalFile JournalFile::Read(const QString& path)
{
    // A file ending in a line break leaves one last empty piece, which the loop skips along with
    // any blank line.
    const QList<QByteArray> lines = ContentsOf(path).split('\n');
    JournalFile journal;
    journal.path = path;
    const std::optional<JournalLine::Read> first = lines.isEmpty() ? std::nullopt : JournalLine::Parse(lines.first());
    if (!first || !first->header)
        throw ReadError(path, QStringLiteral("it is not a journal"));
    journal.header = *first->header;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (lines[i].isEmpty())
            continue;
        const std::optional<JournalLine::Read> read = JournalLine::Parse(lines[i]);
        if (!read || read->header)
            journal.unreadableLines.push_back(int(i + 1));
        else if (read->entry)
            journal.entries.push_back(*read->entry);
        else
            journal.undoneTime = *read->undoneTime;
    }
    return journal;
}

} // namespace quarvel
