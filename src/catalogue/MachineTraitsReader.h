#pragma once

#include "catalogue/MachineTraits.h"

#include <QByteArrayView>

namespace quarvel {

class MachineKnowledge;

// Reads the traits of one machine from its element's own text in the list, as UTF-8: the
// attributes of its opening tag, and the rom, disk, device_ref, driver, input and display elements
// within it. One pass over the text; anything it does not know is passed over.
class MachineTraitsReader {
public:
    static MachineTraits Read(QByteArrayView machineText, MachineKnowledge& knowledge);
};

} // namespace quarvel
