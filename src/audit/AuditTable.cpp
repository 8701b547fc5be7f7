/*
 * Maps each table row to one run's audit through an index per row, where None marks a row without
 * one; Of returns a pointer into audits_, valid until the next Replace or Clear.
 */
#include "audit/AuditTable.h"

#include <QStringList>

#include <iterator>

namespace quarvel {

void AuditTable::Replace(std::vector<MachineAudit> audits, std::size_t rowCount)
{
    audits_ = std::move(audits);
    auditOfRow_.assign(rowCount, None);
    for (std::size_t i = 0; i < audits_.size(); ++i) {
        // An audit whose row is past rowCount is kept but reached by no row; of two audits of one
        // row the later wins.
        if (audits_[i].row < rowCount)
            auditOfRow_[audits_[i].row] = std::uint32_t(i);
    }
}

void AuditTable::Clear()
{
    audits_.clear();
    auditOfRow_.clear();
}

const MachineAudit* AuditTable::Of(std::size_t row) const
{
    if (row >= auditOfRow_.size() || auditOfRow_[row] == None)
        return nullptr;
    return &audits_[auditOfRow_[row]];
}

QString AuditTable::CountsText(const std::vector<MachineAudit>& audits)
{
    std::size_t counts[std::size(AuditStatusWords)] = {};
    for (const MachineAudit& audit : audits)
        ++counts[std::size_t(audit.status)];
    QStringList parts;
    for (std::size_t status = 0; status < std::size(counts); ++status)
        parts.append(QStringLiteral("%1: %2").arg(QLatin1String(AuditStatusWords[status])).arg(counts[status]));
    return parts.join(QStringLiteral(", "));
}

} // namespace quarvel
