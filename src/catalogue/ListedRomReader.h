#pragma once

#include <QByteArrayView>

namespace quarvel {

class MachineRoms;
struct ListedRom;

// Reads one rom or disk element of a machine, from the attributes of its tag as the list writes
// them, into the current machine of roms. A CRC or SHA-1 that is not hex of its full length is
// taken as absent, so that a damaged entry is audited by name and size alone.
class ListedRomReader {
public:
    // Each returns the entry it added.
    static ListedRom ReadRom(QByteArrayView attributes, MachineRoms& roms);
    static ListedRom ReadDisk(QByteArrayView attributes, MachineRoms& roms);
};

} // namespace quarvel
