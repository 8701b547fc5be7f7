#include "fileops/TrashCan.h"

#include "files/Paths.h"
#include "text/TextFunctions.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quarvel {

namespace {

// Files of one name already in the trash get a number; past this many the trash is left alone.
constexpr int NameAttempts = 1000;

QByteArray Native(const QString& path)
{
    return QFile::encodeName(path);
}

// A trash folder of one volume, or why the volume has none.
struct TrashFolder {
    QString path; // with its delimiter
    QString originsRelativeTo; // where the information file's Path starts: empty for an absolute one
    QString failure;
};

std::optional<dev_t> DeviceOf(const QByteArray& path)
{
    struct stat info { };
    if (stat(path.constData(), &info) != 0)
        return std::nullopt;
    return info.st_dev;
}

// The device of the folder, or of its nearest existing parent: the home trash may not exist yet.
std::optional<dev_t> DeviceOfNearest(QString folder)
{
    while (!folder.isEmpty()) {
        if (const std::optional<dev_t> device = DeviceOf(Native(folder)))
            return device;
        const QString parent = QFileInfo(folder).path();
        if (parent == folder)
            break;
        folder = parent;
    }
    return std::nullopt;
}

// The folder the volume of folder is mounted on: the topmost parent still on the same device.
QString MountTopOf(const QString& folder, dev_t device)
{
    QString top = folder;
    while (top != QStringLiteral("/")) {
        const QString parent = QFileInfo(top).path();
        if (DeviceOf(Native(parent)) != device)
            break;
        top = parent;
    }
    return top;
}

// A folder of this user's alone: made when missing, refused when it is a link or someone else's,
// since whoever owns it could read or take what is trashed there.
QString PrivateFolderProblem(const QString& folder)
{
    const QByteArray native = Native(folder);
    if (mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return QStringLiteral("can't make %1: %2").arg(LogSafeText(folder, WholeText), SystemReason(errno));
    struct stat info { };
    if (lstat(native.constData(), &info) != 0)
        return QStringLiteral("can't read %1: %2").arg(LogSafeText(folder, WholeText), SystemReason(errno));
    if (!S_ISDIR(info.st_mode))
        return QStringLiteral("%1 is not a folder").arg(LogSafeText(folder, WholeText));
    if (info.st_uid != getuid())
        return QStringLiteral("%1 belongs to another user").arg(LogSafeText(folder, WholeText));
    return QString();
}

// The shared $topdir/.Trash counts only as freedesktop.org has an administrator make it: a real
// folder with the sticky bit, so that no user can take another's trashed files.
bool IsSharedTrash(const QString& folder)
{
    struct stat info { };
    return lstat(Native(folder).constData(), &info) == 0 && S_ISDIR(info.st_mode) && (info.st_mode & S_ISVTX) != 0;
}

TrashFolder VolumeTrash(const QString& top)
{
    const QString base = AddSlash(top);
    const QString user = QString::number(getuid());
    const QString shared = base + QStringLiteral(".Trash");
    if (IsSharedTrash(shared)) {
        const QString own = shared + u'/' + user;
        if (PrivateFolderProblem(own).isEmpty())
            return {AddSlash(own), base, QString()};
    }
    const QString own = base + QStringLiteral(".Trash-") + user;
    const QString problem = PrivateFolderProblem(own);
    if (!problem.isEmpty())
        return {QString(), QString(),
                QStringLiteral("no trash on the volume of %1: %2").arg(LogSafeText(top, WholeText), problem)};
    return {AddSlash(own), base, QString()};
}

// The trash of the files in folder, on device: the home trash on its own volume, else the volume's.
TrashFolder TrashFolderFor(const QString& homeTrash, const QString& folder, dev_t device)
{
    if (DeviceOfNearest(homeTrash) == device) {
        QDir().mkpath(QFileInfo(homeTrash).path());
        const QString problem = PrivateFolderProblem(homeTrash);
        if (!problem.isEmpty())
            return {QString(), QString(), QStringLiteral("no home trash: %1").arg(problem)};
        return {AddSlash(homeTrash), QString(), QString()};
    }
    return VolumeTrash(MountTopOf(folder, device));
}

// "pacman.7z", then "pacman.2.7z", "pacman.3.7z", ...
QString NumberedName(const QString& name, int number)
{
    if (number == 1)
        return name;
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= 0)
        return name + u'.' + QString::number(number);
    return name.left(dot) + u'.' + QString::number(number) + name.mid(dot);
}

QByteArray InfoText(const QString& origin)
{
    return "[Trash Info]\nPath=" + Native(origin).toPercentEncoding("/") + "\nDeletionDate="
           + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")).toLatin1() + '\n';
}

bool WriteAll(int descriptor, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = write(descriptor, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

// The errno of a rename that never replaces an entry, or 0. Where the file system lacks the
// no-replace flag, a hard link and an unlink, which cannot replace anything either. Either moves
// the entry itself, a link as a link: the trash holds what was deleted, and gives back the same.
int RenameKeeping(const QByteArray& from, const QByteArray& to)
{
#ifdef __linux__
    if (renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return errno;
#endif
    if (link(from.constData(), to.constData()) != 0)
        return errno;
    if (unlink(from.constData()) != 0) {
        const int error = errno;
        unlink(to.constData());
        return error;
    }
    return 0;
}

FileActionOutcome OutcomeOfRename(int error)
{
    if (error == 0)
        return {};
    if (error == EEXIST)
        return {FileActionResult::DestinationExists, 0};
    return {error == ENOENT ? FileActionResult::SourceMissing : FileActionResult::Failed, error};
}

TrashOutcome Failure(FileActionResult result, const QString& reason, bool volumeWide = false)
{
    TrashOutcome outcome;
    outcome.result = result;
    outcome.reason = reason;
    outcome.volumeWide = volumeWide;
    return outcome;
}

FileActionResult ResultOfKind(const struct stat& info)
{
    if (S_ISREG(info.st_mode))
        return FileActionResult::Done;
    return S_ISDIR(info.st_mode) ? FileActionResult::SourceIsFolder : FileActionResult::NotARegularFile;
}

// One trashed name reserved by its information file, which goes again unless the file follows it.
class ReservedName {
public:
    ReservedName() = default;
    ~ReservedName()
    {
        if (!infoPath_.isEmpty())
            unlink(infoPath_.constData());
    }
    ReservedName(const ReservedName&) = delete;
    ReservedName& operator=(const ReservedName&) = delete;

    // The errno that kept every name from being taken, or 0.
    int Reserve(const QString& trash, const QString& name, const QByteArray& info)
    {
        for (int number = 1; number <= NameAttempts; ++number) {
            const QString candidate = NumberedName(name, number);
            const QByteArray infoPath = Native(trash + QStringLiteral("info/") + candidate
                                               + QStringLiteral(".trashinfo"));
            const int descriptor = open(infoPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (descriptor < 0) {
                if (errno == EEXIST)
                    continue;
                return errno;
            }
            infoPath_ = infoPath;
            // No wait for the disk: it cost a few milliseconds per archive, and the operation's
            // journal, which reaches the disk a quarter second apart, names the original place too.
            const bool written = WriteAll(descriptor, info);
            const int error = errno;
            if (close(descriptor) != 0 || !written) {
                Release();
                return written ? EIO : error;
            }
            struct stat taken { };
            if (lstat(Native(trash + QStringLiteral("files/") + candidate).constData(), &taken) == 0) {
                Release();
                continue;
            }
            name_ = candidate;
            return 0;
        }
        return EEXIST;
    }

    const QString& Name() const { return name_; }
    void Keep() { infoPath_.clear(); }

private:
    void Release()
    {
        unlink(infoPath_.constData());
        infoPath_.clear();
    }

    QByteArray infoPath_;
    QString name_;
};

// Errors that say nothing about the volume, only about this one file.
bool OnlyThisFile(int error)
{
    return error == ENAMETOOLONG || error == EEXIST || error == ENOENT;
}

} // namespace

QString TrashCan::HomeTrashFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash");
}

TrashCan::TrashCan(QString homeTrash)
    : homeTrash_(std::move(homeTrash))
{
}

QString TrashCan::InfoPathOf(const QString& trashedPath)
{
    const QString filesFolder = ExtractFilePath(trashedPath);
    const QString trash = ExtractFilePath(filesFolder.chopped(1));
    return trash + QStringLiteral("info/") + ExtractFileName(trashedPath) + QStringLiteral(".trashinfo");
}

TrashOutcome TrashCan::MoveToTrash(const FolderFile& file) const
{
    if (file.folder.isEmpty())
        return Failure(FileActionResult::NoFolder, QString());
    const QByteArray native = Native(PathOf(file));
    struct stat info { };
    if (stat(native.constData(), &info) != 0) {
        const int error = errno;
        return error == ENOENT || error == ENOTDIR ? Failure(FileActionResult::SourceMissing, QString())
                                                   : Failure(FileActionResult::Failed, SystemReason(error));
    }
    if (const FileActionResult kind = ResultOfKind(info); kind != FileActionResult::Done)
        return Failure(kind, QString());
    // The origin the desktop puts the file back to: its folder as the system resolves it, since
    // the text given may pass through links or name an open folder under /proc.
    char resolved[PATH_MAX];
    if (realpath(Native(file.folder).constData(), resolved) == nullptr)
        return Failure(FileActionResult::Failed, SystemReason(errno));
    const QString folder = QFile::decodeName(resolved);
    const std::optional<dev_t> device = DeviceOf(resolved);
    if (!device)
        return Failure(FileActionResult::Failed, SystemReason(errno));

    const TrashFolder trash = TrashFolderFor(homeTrash_, folder, *device);
    if (!trash.failure.isEmpty())
        return Failure(FileActionResult::Failed, trash.failure, true);
    for (const char* part : {"files", "info"}) {
        const QString problem = PrivateFolderProblem(trash.path + QLatin1String(part));
        if (!problem.isEmpty())
            return Failure(FileActionResult::Failed, problem, true);
    }
    const QString& name = file.name;
    const QString absolute = AddSlash(folder) + name;
    const QString origin = trash.originsRelativeTo.isEmpty() ? absolute : absolute.mid(trash.originsRelativeTo.size());
    ReservedName reserved;
    if (const int error = reserved.Reserve(trash.path, name, InfoText(origin)); error != 0)
        return Failure(FileActionResult::Failed, SystemReason(error), !OnlyThisFile(error));
    const QString trashed = trash.path + QStringLiteral("files/") + reserved.Name();
    // The file itself may refuse to go (an immutable one), or its folder may, which the caller can
    // ask the folder; only a trash on another mount of the volume refuses every file alike.
    if (const int error = RenameKeeping(native, Native(trashed)); error != 0)
        return Failure(FileActionResult::Failed, SystemReason(error), error == EXDEV);
    reserved.Keep();
    TrashOutcome outcome;
    outcome.trashedPath = trashed;
    return outcome;
}

FileActionOutcome TrashCan::Restore(const QString& trashedPath, const QString& original) const
{
    if (ExtractFilePath(original).isEmpty())
        return {FileActionResult::NoFolder, 0};
    const int error = RenameKeeping(Native(trashedPath), Native(original));
    // The original folder may since have become a mount of its own; only then do the bytes travel.
    const FileActionOutcome restored = error == EXDEV ? FileActions().Move(SplitPath(trashedPath), SplitPath(original))
                                                      : OutcomeOfRename(error);
    if (restored.IsDone())
        unlink(Native(InfoPathOf(trashedPath)).constData());
    return restored;
}

} // namespace quarvel
