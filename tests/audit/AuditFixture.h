#pragma once

#include "audit/AuditCache.h"
#include "audit/ContentAudit.h"
#include "catalogue/CategoryTable.h"
#include "fileops/CancelFlag.h"
#include "reporting/EventPump.h"
#include "reporting/ProgressSink.h"
#include "romfolder/SourceType.h"
#include "support/RecordingSinks.h"
#include "text/TextLines.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>
#include <vector>

namespace quarvel::test {

// An archive as a case writes it: its machine and its entries, each "path" (the ROM's bytes
// under its own name), "path=ROM" (another ROM's bytes) or "path=!text" (other bytes).
struct ArchiveSpec {
    const char* machine;
    QStringList entries;
};

// What a case does to an archive after 7z made it. The data damages keep the directory as it
// was, CRCs included: only a look at the data finds them.
enum class Damage {
    None,
    Truncated,
    Empty,
    OtherType,
    FlippedDataByte, // one byte of the first entry's data, stored uncompressed
    ZeroedData, // the start of the first entry's compressed data
};

// The fixture list of machines (a parent and its clone, a BIOS and a machine on it, a device and
// a machine with it, and a machine whose ROM the list gives a SHA-1 no dump has), a source folder
// the cases write archives to, and the audit of every machine.
class AuditFixture {
public:
    AuditFixture();

    void MakeArchive(const ArchiveSpec& spec, SourceType type, Damage damage = Damage::None);
    QString ArchivePath(const QString& machine, SourceType type) const;

    std::optional<std::vector<MachineAudit>> Audit(SourceType type, const ArchiveReader& reader,
                                                   AuditLevel level = AuditLevel::Quick, AuditCache* cache = nullptr);

    const RomTable& Machines() const { return machines_; }
    CancelFlag& Cancel() { return cancel_; }
    RecordingLog& Log() { return log_; }
    // A folder for the cache file and whatever else a case keeps beside the archives.
    QString WorkPath(const QString& name) const { return work_.filePath(name); }

private:
    QTemporaryDir work_;
    QTemporaryDir sourceDir_;
    QDir source_{sourceDir_.path()};
    TextLines lines_;
    CategoryTable categories_;
    RomTable machines_;
    MachineKnowledge knowledge_;
    RecordingLog log_;
    NoProgress progress_;
    NoEventPump pump_;
    CancelFlag cancel_;
};

// Each audit as "machine status problem|problem", one line per machine, for comparing at once.
QString AuditLines(const std::vector<MachineAudit>& audits, const RomTable& machines);

// Sets the file's modification time seconds before now: a file the case just wrote is older
// than any clock's tick then.
void AgeFile(const QString& path, int seconds);

} // namespace quarvel::test
