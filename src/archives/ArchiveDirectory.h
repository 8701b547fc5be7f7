#pragma once

#include "archives/ArchiveEntry.h"
#include "base/QuarvelError.h"

#include <QString>

#include <vector>

namespace quarvel {

// What reading an archive's directory gives: its entries in stored order, or a refusal with one
// reason in the system's words. An archive is refused whole rather than half listed.
class ArchiveDirectory {
public:
    static ArchiveDirectory Listing(std::vector<ArchiveEntry> entries);
    static ArchiveDirectory Refusal(const QString& reason);

    // The listing read calls for, or the refusal read throws as a QuarvelError.
    template <typename Read>
    static ArchiveDirectory Of(Read read)
    {
        try {
            return Listing(read());
        } catch (const QuarvelError& refusal) {
            return Refusal(refusal.Message());
        }
    }

    bool IsRefused() const { return !refusalReason_.isEmpty(); }
    const QString& RefusalReason() const { return refusalReason_; }
    const std::vector<ArchiveEntry>& Entries() const { return entries_; }

    bool operator==(const ArchiveDirectory&) const = default;

private:
    std::vector<ArchiveEntry> entries_;
    QString refusalReason_;
};

} // namespace quarvel
