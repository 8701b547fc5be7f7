/*
 * Builds the two kinds of directory: a listing leaves the reason empty, which is what IsRefused
 * tests, and a refusal leaves the entries empty.
 */
#include "archives/ArchiveDirectory.h"

namespace quarvel {

ArchiveDirectory ArchiveDirectory::Listing(std::vector<ArchiveEntry> entries)
{
    ArchiveDirectory directory;
    directory.entries_ = std::move(entries);
    return directory;
}

ArchiveDirectory ArchiveDirectory::Refusal(const QString& reason)
{
    ArchiveDirectory directory;
    directory.refusalReason_ = reason;
    return directory;
}

} // namespace quarvel
