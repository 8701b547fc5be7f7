#pragma once

#include "audit/AuditStatus.h"
#include "catalogue/MachineRoms.h"

#include <QStringList>

#include <vector>

namespace quarvel {

// The audit of one present machine: its status, what is wrong, in the system's words, and
// the archive entries no ROM of the list accounts for.
struct MachineAudit {
    std::size_t row = 0;
    AuditStatus status = AuditStatus::Complete;
    SetType setType = SetType::NonMerged;
    QStringList problems;
    QStringList unknownEntries;
    // The ROMs found missing or bad, as the list gives them, for a datafile of what to fetch.
    std::vector<ListedRom> lacking;
};

} // namespace quarvel
