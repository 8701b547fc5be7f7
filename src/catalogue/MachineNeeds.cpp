/*
 * Works out which other machines' archives a machine needs, using its traits and device references
 * in the knowledge, and checks them against the rom table's InDisk flag. Required is the core:
 * ParentTakenFrom, BiosOf and the device loop turn names into rows through RowOf, so the
 * knowledge's rows must already be linked. Missing filters Required, and the two scans run
 * Required over every present row.
 */
#include "catalogue/MachineNeeds.h"

#include <algorithm>
#include <unordered_set>

namespace quarvel {

namespace {

// A romof chain longer than this is a loop in a broken list, not a machine.
constexpr int LongestRomOfChain = 16;

// Skips NoRow and any row already listed, so when the parent is also the BIOS it keeps its first
// place and the order parent, BIOS, devices holds.
void AddOnce(RowIndexes& rows, std::size_t row)
{
    if (row != MachineKnowledge::NoRow && std::find(rows.begin(), rows.end(), row) == rows.end())
        rows.push_back(row);
}

} // namespace

MachineNeeds::MachineNeeds(const RomTable& roms, const MachineKnowledge& knowledge)
    : roms_(roms)
    , knowledge_(knowledge)
{
}

std::size_t MachineNeeds::ParentTakenFrom(std::size_t row) const
{
    const MachineTraits& traits = knowledge_.Traits(row);
    // A clone takes ROMs from its parent only when romof names the same machine as cloneof; a
    // clone whose romof names a BIOS instead gets no parent here.
    if (traits.cloneOf == MachineTraits::NoName || traits.romOf != traits.cloneOf)
        return MachineKnowledge::NoRow;
    return knowledge_.RowOf(traits.cloneOf);
}

std::size_t MachineNeeds::BiosOf(std::size_t row) const
{
    std::size_t at = row;
    // Follows romof links until one reaches a BIOS: a with romof b, and b with romof c where c is
    // a BIOS, returns c on the second step.
    for (int step = 0; step < LongestRomOfChain; ++step) {
        const std::uint32_t romOf = knowledge_.Traits(at).romOf;
        if (romOf == MachineTraits::NoName)
            return MachineKnowledge::NoRow;
        at = knowledge_.RowOf(romOf);
        // A chain that leads back to the starting row ends here; a loop that does not pass through
        // it ends at the step limit.
        if (at == MachineKnowledge::NoRow || at == row)
            return MachineKnowledge::NoRow;
        if (knowledge_.Traits(at).isBios)
            return at;
    }
    return MachineKnowledge::NoRow;
}

RowIndexes MachineNeeds::Required(std::size_t row) const
{
    RowIndexes required;
    // A row past the knowledge gives an empty list rather than reading out of range.
    if (row >= knowledge_.Size())
        return required;
    AddOnce(required, ParentTakenFrom(row));
    AddOnce(required, BiosOf(row));
    for (const std::uint32_t device : knowledge_.DeviceRefs(row)) {
        const std::size_t deviceRow = knowledge_.RowOf(device);
        // Only references to other rows that are devices and have ROMs of their own count.
        if (deviceRow != MachineKnowledge::NoRow && deviceRow != row && knowledge_.Traits(deviceRow).isDevice
            && knowledge_.Traits(deviceRow).hasOwnRoms)
            AddOnce(required, deviceRow);
    }
    return required;
}

RowIndexes MachineNeeds::Missing(std::size_t row) const
{
    RowIndexes missing = Required(row);
    std::erase_if(missing, [&](std::size_t needed) { return roms_[needed].InDisk(); });
    return missing;
}

std::vector<MachineNeeds::Lack> MachineNeeds::PresentMachinesLacking() const
{
    std::vector<Lack> lacking;
    // Rows beyond either table are skipped, so the two tables may differ in size.
    for (std::size_t row = 0; row < roms_.size() && row < knowledge_.Size(); ++row) {
        if (!roms_[row].InDisk())
            continue;
        if (RowIndexes missing = Missing(row); !missing.empty())
            lacking.push_back({row, std::move(missing)});
    }
    return lacking;
}

RowIndexes MachineNeeds::PresentMachinesNeeding(const RowIndexes& chosen) const
{
    // A set makes each membership test constant-time.
    const std::unordered_set<std::size_t> chosenRows(chosen.begin(), chosen.end());
    RowIndexes needing;
    for (std::size_t row = 0; row < roms_.size() && row < knowledge_.Size(); ++row) {
        if (!roms_[row].InDisk() || chosenRows.contains(row))
            continue;
        const RowIndexes required = Required(row);
        if (std::any_of(required.begin(), required.end(),
                        [&](std::size_t needed) { return chosenRows.contains(needed); }))
            needing.push_back(row);
    }
    return needing;
}

} // namespace quarvel
