#pragma once

#include "audit/MachineAudit.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quarvel {

// The last audit's result for each machine of a RomTable, by row; a row the audit did not look
// at, or whose archive changed since, has none.
class AuditTable {
public:
    // Takes the audits of one run over a table of rowCount machines.
    void Replace(std::vector<MachineAudit> audits, std::size_t rowCount);
    void Clear();

    bool IsEmpty() const { return audits_.empty(); }
    const MachineAudit* Of(std::size_t row) const;

    // "complete: 3, incomplete: 1, bad: 0, unreadable: 2", the counts of audits by status.
    static QString CountsText(const std::vector<MachineAudit>& audits);

private:
    static constexpr std::uint32_t None = UINT32_MAX;

    std::vector<MachineAudit> audits_;
    std::vector<std::uint32_t> auditOfRow_;
};

} // namespace quarvel
