#pragma once

#include "catalogue/RomTable.h"
#include "cli/CliOptions.h"
#include "cli/RowText.h"

#include <cstdio>

namespace quarvel {

class MachineKnowledge;

// Writes machines as TSV with a header row or as JSON lines, one line per machine. In TSV a control
// character inside a text (a tab, a line break) is written as \xNN, so no field spills into the next
// and no row ever spans two lines; in JSON a tab or line break is written as a blank. JSON lines
// also carry what the list says of the machine beyond its record: its kinds, driver status, the
// machines it refers to, players and screen orientation.
class RomRowWriter {
public:
    RomRowWriter(RowFormat format, std::FILE* stream, const RomTable& roms, const MachineKnowledge& knowledge);

    void Write(std::size_t row);

private:
    void WriteTsv(const Rom& rom);
    void WriteJson(std::size_t row);
    void WriteTraits(std::size_t row);

    RowFormat format_;
    RowBuffer out_;
    const RomTable& roms_;
    const MachineKnowledge& knowledge_;
};

} // namespace quarvel
