#pragma once

#include "audit/MachineAudit.h"
#include "catalogue/MachineKnowledge.h"
#include "catalogue/RomTable.h"

#include <QString>

#include <vector>

namespace quarvel {

// Writes what the audits found missing or bad as a Logiqx XML datafile, one machine element per
// machine that lacks a ROM, so that another tool can fetch them and this program import them.
class FixDatWriter {
public:
    // Throws a QuarvelError "Cannot write file "<path>"" when the file cannot be written.
    static void Write(const QString& path, const std::vector<MachineAudit>& audits, const RomTable& machines,
                      const MachineKnowledge& knowledge);
};

} // namespace quarvel
