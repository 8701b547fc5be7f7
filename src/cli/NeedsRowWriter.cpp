/*
 * Formats one row per machine into a RowBuffer, which writes it out in blocks. The TSV header is
 * queued in the constructor, so it comes before every row; JSON lines have no header.
 */
#include "cli/NeedsRowWriter.h"

namespace quarvel {

NeedsRowWriter::NeedsRowWriter(RowFormat format, std::FILE* stream)
    : format_(format)
    , out_(stream)
{
    if (format_ == RowFormat::Tsv)
        out_.Pending() = "Rom\tMissing\n";
}

void NeedsRowWriter::Write(const QString& machine, const QStringList& missingArchives)
{
    QByteArray& out = out_.Pending();
    if (format_ == RowFormat::Tsv) {
        // The missing archives become a single field: pacman lacking a.zip and b.zip gives
        // "pacman\ta.zip b.zip".
        out += RowText::TsvField(machine) + '\t' + RowText::TsvField(missingArchives.join(QLatin1Char(' '))) + '\n';
    } else {
        out += "{\"Rom\":";
        RowText::AppendJsonString(out, machine);
        out += ",\"Missing\":";
        RowText::AppendJsonStrings(out, missingArchives);
        out += "}\n";
    }
    out_.RowDone();
}

} // namespace quarvel
