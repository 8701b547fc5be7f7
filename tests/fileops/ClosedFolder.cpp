/*
 * Closes a test folder to changes in one of three ways chosen by FolderClosing, engaging the
 * matching optional helper. IsClosed and SkipReason ask whichever helper was engaged, checking the
 * mount, then the read-only folder, then the permissions helper. The permissions case also changes
 * the folder's mode itself and undoes that here.
 */
#include "ClosedFolder.h"

#include <QFile>

#include <sys/stat.h>

namespace quarvel::test {

ClosedFolder::ClosedFolder(const QString& folder, FolderClosing closing)
    : folder_(folder)
{
    switch (closing) {
    case FolderClosing::ReadOnlyMount:
        tmpfs_.emplace(folder, QStringLiteral("1m"), true);
        break;
    case FolderClosing::ReadOnlyFolder:
        readOnly_.emplace(folder);
        break;
    case FolderClosing::ClosedToTheUser:
        chmod(QFile::encodeName(folder).constData(), 0555);
        enforced_.emplace();
        break;
    }
}

ClosedFolder::~ClosedFolder()
{
    // Only the ClosedToTheUser case engages enforced_, so only that case puts the mode back to
    // 0755.
    if (enforced_) {
        enforced_.reset();
        chmod(QFile::encodeName(folder_).constData(), 0755);
    }
}

bool ClosedFolder::IsClosed() const
{
    if (tmpfs_)
        return tmpfs_->IsMounted();
    if (readOnly_)
        return readOnly_->IsReadOnly();
    return enforced_->IsEnforced();
}

std::string ClosedFolder::SkipReason() const
{
    if (tmpfs_)
        return tmpfs_->SkipReason();
    if (readOnly_)
        return readOnly_->SkipReason();
    return enforced_->SkipReason();
}

} // namespace quarvel::test
