#pragma once

#include "PermissionsEnforced.h"
#include "ReadOnlyFolder.h"
#include "ScopedTmpfs.h"

#include <QString>

#include <optional>
#include <string>

namespace quarvel::test {

// The ways a folder refuses new and removed entries: a read-only file system mounted on it (hiding what
// it held), a folder marked read-only, and a folder whose permissions shut this user out.
enum class FolderClosing { ReadOnlyMount, ReadOnlyFolder, ClosedToTheUser };

// A folder closed to changes for the life of the object; files in it can still be read.
class ClosedFolder {
public:
    ClosedFolder(const QString& folder, FolderClosing closing);
    ~ClosedFolder();
    ClosedFolder(const ClosedFolder&) = delete;
    ClosedFolder& operator=(const ClosedFolder&) = delete;

    bool IsClosed() const;
    std::string SkipReason() const;

private:
    QString folder_;
    std::optional<ScopedTmpfs> tmpfs_;
    std::optional<ReadOnlyFolder> readOnly_;
    std::optional<PermissionsEnforced> enforced_;
};

} // namespace quarvel::test
