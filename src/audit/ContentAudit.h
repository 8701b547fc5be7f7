#pragma once

#include "audit/ArchiveReader.h"
#include "audit/MachineAudit.h"
#include "catalogue/MachineKnowledge.h"
#include "catalogue/RomTable.h"
#include "reporting/OperationReporting.h"

#include <optional>
#include <vector>

namespace quarvel {

class AuditCache;
class CancelFlag;

// The machines an audit looks at and where their archives are.
struct AuditInputs {
    const RomTable& machines;
    const MachineKnowledge& knowledge;
    QString sourceFolder; // ends with its delimiter
    QString extension; // without its dot
};

// Checks the ROMs of present machines against their archives' directories, no data read: a
// ROM is found by CRC and size first, then by name, in the machine's own archive, in its
// parent's (a clone of a split or merged set, the merged set's clone in a folder of its name or
// at the top) and in those it merges from along its romof chain. A ROM MAME has no dump of is
// never missing. Disks are files of their own beside the archives, outside this audit. The
// parent, BIOS and device archives a machine needs (see MachineNeeds) count toward complete.
// At the full level the CRC-32 and SHA-1 compared are those of the decompressed data.
class ContentAudit {
public:
    // reader reads the archives at level (see ReaderOf). With a cache, an archive unchanged since
    // an audit of the same level read it is not read again, and what is read is kept there.
    ContentAudit(AuditInputs inputs, ArchiveReader reader, AuditLevel level = AuditLevel::Quick,
                 AuditCache* cache = nullptr);

    // One audit per machine of rows whose archive is present, in the order given; nothing when
    // cancel was requested first.
    std::optional<std::vector<MachineAudit>> Run(const RowIndexes& rows, OperationReporting reporting,
                                                 const CancelFlag& cancel) const;

private:
    AuditInputs inputs_;
    ArchiveReader reader_;
    AuditLevel level_;
    AuditCache* cache_;
};

} // namespace quarvel
