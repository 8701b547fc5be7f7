#pragma once

#include "catalogue/RomTable.h"
#include "reporting/OperationReporting.h"

#include <QString>

#include <cstdint>

namespace quarvel {

class CategoryTable;
class MachineKnowledge;
class ListText;
class TextLines;

// The tables an import replaces.
struct MachineTables {
    RomTable& RomList;
    MachineKnowledge& Knowledge;
};

// Turns the text of a MAME machine list into the machine tables: one record per "machine"
// element (per "game" element in a list that has none, as older MAME and set managers write) with its short name,
// description, year, manufacturer, clone flag and category.
class MachineListImport {
public:
    // Replaces the tables by the list's machines, none with an archive until the next match,
    // and returns the parse time in whole milliseconds.
    // A machine whose name is not a file name (see IsArchiveBaseName) is left out, with a log line.
    static std::int64_t Parse(const TextLines& xmlLines, const CategoryTable& categories, MachineTables tables,
                              OperationReporting reporting);
    // The same records from a list read in place.
    static std::int64_t Parse(const ListText& xmlText, const CategoryTable& categories, MachineTables tables,
                              OperationReporting reporting);
    // The same records from the list file at path, read twice a piece at a time (to find the
    // machines, then to read them) so that the file is never held whole; pieceBytes 0 takes a
    // sixteenth of the file, from 1 to 16 MiB. Throws as ListFileReader does, "The list changed
    // while it was read." included, and leaves the tables to be thrown away then. A file that is
    // not UTF-8 is decoded whole, as ListText does.
    static std::int64_t ParseFile(const QString& path, const CategoryTable& categories, MachineTables tables,
                                  OperationReporting reporting, qsizetype pieceBytes = 0);

    // The log line that sums up an import.
    static QString SummaryLine(qsizetype originals, qsizetype clones, std::int64_t parseMs);
};

} // namespace quarvel
