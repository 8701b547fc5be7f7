#include "romlist/RomFilter.h"

#include "audit/AuditTable.h"
#include "catalogue/MachineKnowledge.h"

#include "text/StringList.h"

#include <algorithm>

namespace quarvel {

void RomFilter::Refilter(const RomTable& romList, const MachineKnowledge& knowledge, const StringList& categoryNames,
                         const RomFilterInputs& inputs, RowIndexes& rows, const AuditTable* audits)
{
    const std::string needle = RomSearchIndex::FoldedNeedle(inputs.text);
    // Without a text or a hidden category the index has nothing to answer: a list that is only
    // shown whole (the command line's size and list, the first view of the window) never pays
    // for building it.
    const bool everyCategory = inputs.showUncategorised
                               && std::all_of(inputs.shownCategories.begin(), inputs.shownCategories.end(),
                                              [](bool shown) { return shown; });
    if (!needle.empty() || !everyCategory)
        index_.Sync(romList, categoryNames.Lines());

    // The search runs ahead of the rows: it names the next row holding the text, and the rows
    // before it need no look at their fields.
    std::size_t nextMatch = 0;
    bool nextMatchKnown = false;
    rows.clear();
    for (std::size_t row = 0; row < romList.size(); ++row) {
        const Rom& rom = romList[row];
        if ((!rom.InDisk() && inputs.onlyPresent) || (rom.IsClone() && !inputs.showClones)
            || (!everyCategory && !PassesCategory(row, inputs)) || !PassesKind(row, knowledge, inputs.kind)
            || !PassesAudit(row, audits, inputs.audit)
            || (!inputs.onlyRows.empty() && (row >= inputs.onlyRows.size() || !inputs.onlyRows[row])))
            continue;
        if (!needle.empty()) {
            if (!nextMatchKnown || nextMatch < row) {
                nextMatch = index_.NextMatchingRow(row, needle);
                nextMatchKnown = true;
            }
            if (nextMatch != row)
                continue;
        }
        rows.push_back(row);
    }
}

bool RomFilter::PassesKind(std::size_t row, const MachineKnowledge& knowledge, const KindFilter& kind)
{
    if (kind.PassesEveryMachine())
        return true;
    return row < knowledge.Size() && kind.Passes(knowledge.Traits(row));
}

bool RomFilter::PassesAudit(std::size_t row, const AuditTable* audits, AuditShown shown)
{
    if (shown == AuditShown::Every)
        return true;
    const MachineAudit* audit = audits ? audits->Of(row) : nullptr;
    return audit && (audit->status == AuditStatus::Complete) == (shown == AuditShown::OnlyComplete);
}

bool RomFilter::PassesCategory(std::size_t row, const RomFilterInputs& inputs) const
{
    const std::optional<std::size_t> category = index_.CategoryOf(row);
    if (!category)
        return inputs.showUncategorised;
    return *category >= inputs.shownCategories.size() || inputs.shownCategories[*category];
}

} // namespace quarvel
