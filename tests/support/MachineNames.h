#pragma once

#include "catalogue/RomTable.h"

#include <QStringList>

namespace quarvel::test {

// A table of machines of these names, in this order, with nothing else known of them.
inline RomTable MachinesNamed(const QStringList& names)
{
    RomTable roms;
    for (const QString& name : names)
        roms.Append({.RomFile = name});
    return roms;
}

// The names of the clones of roms, or of the other machines, in list order.
inline QStringList MachineNames(const RomTable& roms, bool clones)
{
    QStringList names;
    for (const Rom& rom : roms) {
        if (rom.IsClone() == clones)
            names.append(rom.RomFile());
    }
    return names;
}

inline QStringList CloneNames(const RomTable& roms)
{
    return MachineNames(roms, true);
}

inline QStringList OriginalNames(const RomTable& roms)
{
    return MachineNames(roms, false);
}

} // namespace quarvel::test
