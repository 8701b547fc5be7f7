/*
 * Formats each audit as one TSV or JSON line in the RowBuffer's pending bytes, then hands the row
 * over with RowDone. For TSV, the header is placed in the pending bytes by the constructor, ahead
 * of the first row.
 */
#include "cli/AuditRowWriter.h"

namespace quarvel {

namespace {

const QString Separator = QStringLiteral("; ");

} // namespace

AuditRowWriter::AuditRowWriter(RowFormat format, std::FILE* stream)
    : format_(format)
    , out_(stream)
{
    if (format_ == RowFormat::Tsv)
        out_.Pending() = "Rom\tStatus\tSet\tProblems\tUnknown\n";
}

void AuditRowWriter::Write(const QString& machine, const MachineAudit& audit)
{
    QByteArray& out = out_.Pending();
    // The status and set type index their word tables by enum value, so each table must list its
    // words in the order of its enum.
    const char* status = AuditStatusWords[std::size_t(audit.status)];
    const char* setType = SetTypeWords[std::size_t(audit.setType)];
    if (format_ == RowFormat::Tsv) {
        out += RowText::OneLine(machine) + '\t' + status + '\t' + setType + '\t'
               + RowText::OneLine(audit.problems.join(Separator)) + '\t'
               + RowText::OneLine(audit.unknownEntries.join(Separator)) + '\n';
    } else {
        out += "{\"Rom\":";
        RowText::AppendJsonString(out, machine);
        out += QByteArray(",\"Status\":\"") + status + "\",\"Set\":\"" + setType + "\",\"Problems\":";
        RowText::AppendJsonStrings(out, audit.problems);
        out += ",\"Unknown\":";
        RowText::AppendJsonStrings(out, audit.unknownEntries);
        out += "}\n";
    }
    out_.RowDone();
}

} // namespace quarvel
