#pragma once

#include "catalogue/MachineKnowledge.h"
#include "catalogue/RomTable.h"

#include <vector>

namespace quarvel {

// The archives of other machines that a machine cannot run without: its parent when it takes
// ROMs from it (a clone of a split set), the BIOS at the end of its romof chain, and the
// devices it references that have ROMs of their own.
class MachineNeeds {
public:
    MachineNeeds(const RomTable& roms, const MachineKnowledge& knowledge);

    // The rows of the machines whose archives the machine at row needs, each once, parent
    // first, then the BIOS, then the devices in list order.
    RowIndexes Required(std::size_t row) const;
    // Those of them whose archive is not in the source folder.
    RowIndexes Missing(std::size_t row) const;

    struct Lack {
        std::size_t machine;
        RowIndexes missing;
    };
    // Every present machine that needs an archive that is not there, in list order.
    std::vector<Lack> PresentMachinesLacking() const;
    // The present machines, outside of chosen, that need an archive of a machine in chosen.
    RowIndexes PresentMachinesNeeding(const RowIndexes& chosen) const;

private:
    std::size_t ParentTakenFrom(std::size_t row) const;
    std::size_t BiosOf(std::size_t row) const;

    const RomTable& roms_;
    const MachineKnowledge& knowledge_;
};

} // namespace quarvel
