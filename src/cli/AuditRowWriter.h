#pragma once

#include "audit/MachineAudit.h"
#include "cli/CliOptions.h"
#include "cli/RowText.h"

#include <QString>

#include <cstdio>

namespace quarvel {

// Writes one row per audited machine: TSV with a header row, the problems and the unknown
// entries each joined by "; ", or JSON lines with them as arrays.
class AuditRowWriter {
public:
    AuditRowWriter(RowFormat format, std::FILE* stream);
    void Write(const QString& machine, const MachineAudit& audit);

private:
    RowFormat format_;
    RowBuffer out_;
};

} // namespace quarvel
