#pragma once

#include "catalogue/MachineKnowledge.h"
#include "catalogue/MachineListImport.h"
#include "catalogue/MachineTraits.h"
#include "catalogue/RomRecord.h"
#include "markup/TLibXML2.h"
#include "reporting/OperationReporting.h"

#include <QString>

#include <cstddef>
#include <vector>

namespace quarvel {

class CategoryTable;

// Fills the machine tables from the scanned nodes of a machine list, all in one scanner or in
// pieces of consecutive nodes, so that a big list need not be held whole while its tables grow.
class MachineTablesBuilder {
public:
    // machines: the number of nodes the pieces hold in all; machineElement: the element they are.
    MachineTablesBuilder(std::size_t machines, const QString& machineElement, const CategoryTable& categories,
                         MachineTables tables, OperationReporting reporting);

    // Adds the record and the knowledge of every node of the scanner, the next ones in list order.
    void Add(const TLibXML2& scanner);
    // Puts the knowledge together and leaves out the skipped machines; call once, after the last
    // piece.
    void Finish();

private:
    // The tags of a record's fields, made once for every machine of the list.
    struct RecordTags {
        explicit RecordTags(const QString& machineElement);
        TLibXML2::AttributeTag name;
        TLibXML2::AttributeTag cloneOf;
        TLibXML2::ChildTag description;
        TLibXML2::ChildTag year;
        TLibXML2::ChildTag manufacturer;
    };

    void AddRecords(const TLibXML2& scanner);
    void FillRecord(const TLibXML2& scanner, quint32 node);

    const RecordTags tags_;
    const CategoryTable& categories_;
    MachineTables tables_;
    OperationReporting reporting_;
    RomRecord record_;
    std::size_t added_ = 0;
    std::vector<std::size_t> skippedNodes_;
    std::vector<MachineTraits> traits_;
    std::vector<MachineKnowledge> parts_;
};

} // namespace quarvel
