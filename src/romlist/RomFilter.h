#pragma once

#include "catalogue/RomTable.h"
#include "romlist/RomFilterInputs.h"
#include "romlist/RomSearchIndex.h"

namespace quarvel {

class AuditTable;
class MachineKnowledge;
class StringList;

// The Roms List filter: which machines of RomList the list shows. Keep one per RomList; it
// holds a side table (RomSearchIndex) that makes a refilter of the whole list cheap enough
// to run on every keystroke.
class RomFilter {
public:
    // Fills rows with the index of every machine of romList, in order, whose archive is present
    // (unless inputs ask for every machine), that is an original or clones are shown, whose
    // category is shown and, when the filter text is not empty, one of whose fields contains that
    // text ignoring ASCII letter case, and that is of the kind shown. A category compares with
    // categoryNames ignoring case.
    // A machine without traits in knowledge passes only when every kind of machine is shown.
    // With audits, a machine passes the audit filter of inputs by its result there.
    void Refilter(const RomTable& romList, const MachineKnowledge& knowledge, const StringList& categoryNames,
                  const RomFilterInputs& inputs, RowIndexes& rows, const AuditTable* audits = nullptr);

private:
    bool PassesCategory(std::size_t row, const RomFilterInputs& inputs) const;
    static bool PassesAudit(std::size_t row, const AuditTable* audits, AuditShown shown);
    static bool PassesKind(std::size_t row, const MachineKnowledge& knowledge, const KindFilter& kind);

    RomSearchIndex index_;
};

} // namespace quarvel
