#pragma once

#include "catalogue/Rom.h"
#include "reporting/OperationReporting.h"

#include <QString>

#include <cstdint>

namespace quarvel {

class CategoryTable;
class MachineKnowledge;
class ListText;
class StringList;
class TextLines;

// The tables an import replaces.
struct MachineTables {
    RomTable& RomList;
    StringList& CloneNames;
    StringList& OriginalNames;
    MachineKnowledge& Knowledge;
};

// Turns the text of a MAME machine list into the machine tables: one record per "machine"
// element (per "game" element in a list that has none, as older MAME and set managers write) with its short name,
// description, year, manufacturer, clone flag and category.
class MachineListImport {
public:
    // Fills the tables from the list's text and returns the parse time in whole milliseconds.
    // Records at indexes that existed before keep their archive state until the next match.
    // A machine whose name is not a file name (see IsArchiveBaseName) is left out, with a log line.
    static std::int64_t Parse(const TextLines& xmlLines, const CategoryTable& categories, MachineTables tables,
                              OperationReporting reporting);
    // The same records from a list read in place.
    static std::int64_t Parse(const ListText& xmlText, const CategoryTable& categories, MachineTables tables,
                              OperationReporting reporting);

    // The log line that sums up an import.
    static QString SummaryLine(qsizetype originals, qsizetype clones, std::int64_t parseMs);
};

} // namespace quarvel
