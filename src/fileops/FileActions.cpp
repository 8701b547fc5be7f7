#include "fileops/FileActions.h"

#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quarvel {

namespace {

// Large enough that a kernel copy runs at full speed, small enough that a failed write is noticed early.
constexpr std::size_t BlockSize = std::size_t(1) << 20;
// Temporary names carry 32 random bits, as 8 hex digits; a clash only costs another draw.
constexpr int TemporaryNameAttempts = 16;
constexpr qsizetype RandomDigits = 8;
// What a temporary name adds to the final name: its leading dot, the dot before the digits, the
// digits and the suffix.
constexpr qsizetype TemporaryNameExtra = 2 + RandomDigits + qsizetype(sizeof(TemporaryCopySuffix) - 1);

// An open file, closed when it goes out of scope.
class FileHandle {
public:
    FileHandle() = default;
    explicit FileHandle(int descriptor)
        : descriptor_(descriptor)
    {
    }
    ~FileHandle()
    {
        if (descriptor_ >= 0)
            close(descriptor_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    FileHandle& operator=(FileHandle&& other) noexcept
    {
        std::swap(descriptor_, other.descriptor_);
        return *this;
    }

    bool IsOpen() const { return descriptor_ >= 0; }
    int Get() const { return descriptor_; }

    // A write the kernel could not complete may only show up here (on network file systems, for one).
    bool Close()
    {
        const int descriptor = std::exchange(descriptor_, -1);
        return close(descriptor) == 0;
    }

private:
    int descriptor_ = -1;
};

QByteArray NativePath(const QString& path)
{
    return QFile::encodeName(path);
}

// A file without a folder would be one in whatever folder the process happens to be in.
bool HasFolder(const FolderFile& file)
{
    return !file.folder.isEmpty();
}

bool IsSameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

FileActionOutcome OutcomeOfMissingSource(int error)
{
    return {error == ENOENT || error == ENOTDIR ? FileActionResult::SourceMissing : FileActionResult::Failed, error};
}

FileActionOutcome Failure(int error)
{
    return {FileActionResult::Failed, error};
}

bool NoReplaceUnsupported(int error)
{
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

// The errno of a rename that never replaces an existing entry, or 0; each name is relative to its folder
// (AT_FDCWD for a path). A file system without the no-replace flag gets a hard link and an unlink
// instead, which cannot replace anything either.
int RenameWithoutReplacing(int fromFolder, const char* from, int toFolder, const char* to)
{
#ifdef __linux__
    if (renameat2(fromFolder, from, toFolder, to, RENAME_NOREPLACE) == 0)
        return 0;
    if (!NoReplaceUnsupported(errno))
        return errno;
#endif
    if (linkat(fromFolder, from, toFolder, to, 0) != 0)
        return errno;
    if (unlinkat(fromFolder, from, 0) != 0) {
        const int error = errno;
        unlinkat(toFolder, to, 0);
        return error;
    }
    return 0;
}

// What an entry at the destination is to the source, if there is one there.
std::optional<FileActionOutcome> ExistingEntry(const struct stat& source, const QByteArray& destination)
{
    struct stat target { };
    if (stat(destination.constData(), &target) == 0 && IsSameFile(source, target))
        return FileActionOutcome{FileActionResult::SameFile};
    // A link whose target is missing still holds the name.
    if (lstat(destination.constData(), &target) == 0)
        return FileActionOutcome{FileActionResult::DestinationExists, EEXIST};
    return std::nullopt;
}

// Why a copy may not go to the destination, if it may not. The rename that ends the copy is the real guard
// against a file appearing there meanwhile; this only spares copying an archive for nothing.
std::optional<FileActionOutcome> CopyDestinationProblem(const struct stat& source, const QByteArray& destination,
                                                        ExistingDestination existing)
{
    const std::optional<FileActionOutcome> entry = ExistingEntry(source, destination);
    if (entry && entry->result == FileActionResult::DestinationExists && existing == ExistingDestination::Replace)
        return std::nullopt;
    return entry;
}

FileActionOutcome OutcomeOfSourceKind(const struct stat& source)
{
    if (S_ISREG(source.st_mode))
        return {};
    if (S_ISDIR(source.st_mode))
        return {FileActionResult::SourceIsFolder, EISDIR};
    return {FileActionResult::NotARegularFile};
}

bool CopyRangeUnsupported(int error)
{
    return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

// A write that stores nothing and says no more is as good as a failed one.
constexpr int WriteError = EIO;

// The errno of writing every byte, or 0.
int WriteAll(int output, const char* bytes, ssize_t count)
{
    while (count > 0) {
        const ssize_t written = write(output, bytes, std::size_t(count));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return errno;
        if (written == 0)
            return WriteError;
        bytes += written;
        count -= written;
    }
    return 0;
}

// One block through memory; the bytes copied, 0 at the end of the input, -1 with errno set on failure.
ssize_t CopyBlockThroughBuffer(int input, int output, std::vector<char>& buffer)
{
    buffer.resize(BlockSize);
    ssize_t count = -1;
    do
        count = read(input, buffer.data(), buffer.size());
    while (count < 0 && errno == EINTR);
    if (count > 0) {
        if (const int error = WriteAll(output, buffer.data(), count); error != 0) {
            errno = error;
            return -1;
        }
    }
    return count;
}

// Copies from the inputs's position to its end; the errno of a failure, or 0. The kernel copies on its
// own where it can (between two files of one file system it may even share the blocks); anything else
// goes through memory.
int CopyBytes(int input, int output, const FileActions::BlockCheck& afterBlock)
{
    bool kernelCopy = true;
    std::vector<char> buffer;
    qint64 written = 0;
    for (;;) {
        ssize_t count = -1;
        if (kernelCopy) {
            count = copy_file_range(input, nullptr, output, nullptr, BlockSize, 0);
            if (count < 0 && CopyRangeUnsupported(errno)) {
                kernelCopy = false;
                continue;
            }
        } else {
            count = CopyBlockThroughBuffer(input, output, buffer);
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return errno;
        if (count == 0)
            return 0;
        written += count;
        if (afterBlock && !afterBlock(written))
            return WriteError;
    }
}

// The copy keeps what the file system records of the archive besides its bytes. Neither is worth
// failing a copy over: a file system without permissions or times still holds the archive whole.
void KeepAttributes(int output, const struct stat& source)
{
    fchmod(output, source.st_mode & 0777);
    const timespec times[2] = {source.st_atim, source.st_mtim};
    futimens(output, times);
}

// The errno of closing the file, or 0.
int CloseError(FileHandle& handle)
{
    return handle.Close() ? 0 : errno;
}

enum class Flush { No, ToDisk };

bool StartsCharacter(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

// As much of the final name as a temporary name has room for, cut where a UTF-8 character starts: the
// longest archive name must still get a temporary copy the file system accepts.
QByteArray TemporaryStem(QByteArray finalName)
{
    constexpr qsizetype Room = MaxFileNameBytes - TemporaryNameExtra;
    if (finalName.size() <= Room)
        return finalName;
    qsizetype end = Room;
    while (end > 0 && !StartsCharacter(finalName[end]))
        --end;
    finalName.truncate(end);
    return finalName;
}

// A copy under a hidden temporary name beside its destination, removed again unless it got its name.
// Everything happens in the folder as it was when the copy began: should the folder be renamed or
// replaced meanwhile, the copy is named or removed where it is, and never left behind.
class TemporaryCopy {
public:
    explicit TemporaryCopy(const FolderFile& destination)
        : folder_(open(NativePath(destination.folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
        , folderError_(folder_.IsOpen() ? 0 : errno)
        , finalName_(NativePath(destination.name))
    {
    }
    ~TemporaryCopy()
    {
        if (!name_.isEmpty())
            unlinkat(folder_.Get(), name_.constData(), 0);
    }
    TemporaryCopy(const TemporaryCopy&) = delete;
    TemporaryCopy& operator=(const TemporaryCopy&) = delete;

    // The errno of writing the whole copy, or 0.
    int Write(int input, const struct stat& source, const FileActions::BlockCheck& afterBlock, Flush flush)
    {
        FileHandle output;
        if (const int error = Create(output); error != 0)
            return error;
        if (const int error = CopyBytes(input, output.Get(), afterBlock); error != 0)
            return error;
        KeepAttributes(output.Get(), source);
        if (flush == Flush::ToDisk && fsync(output.Get()) != 0)
            return errno;
        return CloseError(output);
    }

    // The errno of giving the copy its final name, or 0; from then on the copy is no longer removed.
    int GiveName(ExistingDestination existing)
    {
        const int folder = folder_.Get();
        const int error = existing == ExistingDestination::Replace
                              ? (renameat(folder, name_.constData(), folder, finalName_.constData()) == 0 ? 0 : errno)
                              : RenameWithoutReplacing(folder, name_.constData(), folder, finalName_.constData());
        if (error == 0) {
            name_.clear();
            lock_ = FileHandle();
        }
        return error;
    }

    // The errno of making the named copy's entry reach the disk, or 0.
    int SyncFolder() const { return fsync(folder_.Get()) == 0 ? 0 : errno; }

    // Takes the named copy back, where its source could not go.
    void RemoveNamed() const { unlinkat(folder_.Get(), finalName_.constData(), 0); }

private:
    // The errno of creating the copy under a name no file has, or 0.
    int Create(FileHandle& output)
    {
        if (!folder_.IsOpen())
            return folderError_;
        const QByteArray stem = TemporaryStem(finalName_);
        for (int attempt = 0; attempt < TemporaryNameAttempts; ++attempt) {
            const QByteArray random =
                QByteArray::number(QRandomGenerator::global()->generate(), 16).rightJustified(RandomDigits, '0');
            const QByteArray candidate = '.' + stem + '.' + random + TemporaryCopySuffix;
            // Private while incomplete; the archive's own permissions come with its last byte.
            output = FileHandle(
                openat(folder_.Get(), candidate.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
            if (output.IsOpen()) {
                name_ = candidate;
                Lock(output);
                return 0;
            }
            if (errno != EEXIST)
                return errno;
        }
        return EEXIST;
    }

    // Tells a run clearing away what killed runs left that this copy is alive. The lock lives on its own
    // descriptor, so that closing the copy, which is when a write error may show, does not drop it. A file
    // system without locks only loses that word.
    void Lock(const FileHandle& output)
    {
        lock_ = FileHandle(fcntl(output.Get(), F_DUPFD_CLOEXEC, 0));
        if (lock_.IsOpen())
            flock(lock_.Get(), LOCK_EX | LOCK_NB);
    }

    FileHandle folder_;
    int folderError_;
    QByteArray finalName_;
    QByteArray name_; // the temporary name; empty once named, or when never created
    FileHandle lock_;
};

bool IsLowerHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

// "." + at least one byte of a final name + "." + the digits + the suffix: the names copies are written under.
bool IsTemporaryCopyName(std::string_view name)
{
    const std::string_view suffix = TemporaryCopySuffix;
    if (qsizetype(name.size()) <= TemporaryNameExtra || name.front() != '.' || !name.ends_with(suffix))
        return false;
    const std::size_t digits = name.size() - suffix.size() - std::size_t(RandomDigits);
    return name[digits - 1] == '.'
           && std::all_of(name.begin() + std::ptrdiff_t(digits), name.end() - std::ptrdiff_t(suffix.size()),
                          IsLowerHexDigit);
}

// A temporary copy whose lock nobody holds belongs to no live copy: a run that was killed left it.
void RemoveIfStale(int folder, const char* name)
{
    FileHandle copy(openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info { };
    if (copy.IsOpen() && fstat(copy.Get(), &info) == 0 && S_ISREG(info.st_mode)
        && flock(copy.Get(), LOCK_EX | LOCK_NB) == 0)
        unlinkat(folder, name, 0);
}

// Opens a source for copying without blocking on a FIFO, and tells what it is.
FileActionOutcome OpenRegularFile(const QByteArray& path, FileHandle& handle, struct stat& info)
{
    handle = FileHandle(open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!handle.IsOpen())
        return OutcomeOfMissingSource(errno);
    if (fstat(handle.Get(), &info) != 0)
        return Failure(errno);
    return OutcomeOfSourceKind(info);
}

FileActionOutcome OutcomeOfNaming(int error)
{
    if (error == 0)
        return {};
    return {error == EEXIST ? FileActionResult::DestinationExists : FileActionResult::Failed, error};
}

// A move that copies: across file systems, and for a link. The source goes only once its copy is on the
// disk under its final name. Should the source then refuse to go, the copy goes instead, so the archive
// is never left in both places.
FileActionOutcome MoveByCopying(const QByteArray& from, const QByteArray& to, const FolderFile& destination,
                                const FileActions::BlockCheck& afterBlock)
{
    FileHandle input;
    struct stat source { };
    if (const FileActionOutcome opened = OpenRegularFile(from, input, source); !opened.IsDone())
        return opened;
    if (const auto entry = ExistingEntry(source, to))
        return *entry;
    TemporaryCopy copy(destination);
    if (const int error = copy.Write(input.Get(), source, afterBlock, Flush::ToDisk); error != 0)
        return Failure(error);
    if (const FileActionOutcome named = OutcomeOfNaming(copy.GiveName(ExistingDestination::Keep)); !named.IsDone())
        return named;
    int error = copy.SyncFolder();
    if (error == 0 && unlink(from.constData()) == 0)
        return {};
    if (error == 0)
        error = errno;
    struct stat stillThere { };
    if (lstat(from.constData(), &stillThere) == 0)
        copy.RemoveNamed();
    return Failure(error);
}

} // namespace

FileActions::FileActions(BlockCheck afterBlock)
    : afterBlock_(std::move(afterBlock))
{
}

FileActionOutcome FileActions::Delete(const FolderFile& file) const
{
    if (!HasFolder(file))
        return {FileActionResult::NoFolder};
    const QByteArray native = NativePath(PathOf(file));
    struct stat info { };
    if (stat(native.constData(), &info) != 0)
        return OutcomeOfMissingSource(errno);
    if (const FileActionOutcome kind = OutcomeOfSourceKind(info); !kind.IsDone())
        return kind;
    return unlink(native.constData()) == 0 ? FileActionOutcome{} : Failure(errno);
}

FileActionOutcome FileActions::Move(const FolderFile& source, const FolderFile& destination) const
{
    if (!HasFolder(source) || !HasFolder(destination))
        return {FileActionResult::NoFolder};
    const QByteArray from = NativePath(PathOf(source));
    const QByteArray to = NativePath(PathOf(destination));
    struct stat entry { };
    if (lstat(from.constData(), &entry) != 0)
        return OutcomeOfMissingSource(errno);
    const bool link = S_ISLNK(entry.st_mode);
    struct stat info = entry;
    if (link && stat(from.constData(), &info) != 0)
        return OutcomeOfMissingSource(errno);
    if (const FileActionOutcome kind = OutcomeOfSourceKind(info); !kind.IsDone())
        return kind;
    // A link is never renamed: in another folder a relative one would point at nothing. Its target's
    // bytes arrive as a regular file and the link goes; the target stays where it is.
    if (link)
        return MoveByCopying(from, to, destination, afterBlock_);
    // No look at the destination first: the rename refuses an existing one by itself, without a window
    // for one to appear in, and a batch of moves within one file system costs two calls per archive.
    const int error = RenameWithoutReplacing(AT_FDCWD, from.constData(), AT_FDCWD, to.constData());
    if (error == EXDEV)
        return MoveByCopying(from, to, destination, afterBlock_);
    if (error == EEXIST)
        return ExistingEntry(info, to).value_or(FileActionOutcome{FileActionResult::DestinationExists, EEXIST});
    return error == 0 ? FileActionOutcome{} : Failure(error);
}

FileActionOutcome FileActions::Copy(const FolderFile& source, const FolderFile& destination,
                                    ExistingDestination existing) const
{
    if (!HasFolder(source) || !HasFolder(destination))
        return {FileActionResult::NoFolder};
    const QByteArray to = NativePath(PathOf(destination));
    FileHandle input;
    struct stat info { };
    if (const FileActionOutcome opened = OpenRegularFile(NativePath(PathOf(source)), input, info); !opened.IsDone())
        return opened;
    if (const auto problem = CopyDestinationProblem(info, to, existing))
        return *problem;
    // The source stays where it is, so a crash before the copy reaches the disk loses no archive, even where
    // the copy replaced an older one of the same name: no flush.
    TemporaryCopy copy(destination);
    if (const int error = copy.Write(input.Get(), info, afterBlock_, Flush::No); error != 0)
        return Failure(error);
    return OutcomeOfNaming(copy.GiveName(existing));
}

void FileActions::RemoveStaleTemporaryCopies(const QString& folder)
{
    DIR* listing = opendir(NativePath(folder).constData());
    if (listing == nullptr)
        return;
    while (const dirent* entry = readdir(listing)) {
        if (IsTemporaryCopyName(entry->d_name))
            RemoveIfStale(dirfd(listing), entry->d_name);
    }
    closedir(listing);
}

int FileActions::FolderAccessError(const QString& folder, FolderUse use)
{
    if (use == FolderUse::None)
        return 0;
    // Taking an archive needs the folder searched; adding or removing one needs it written as well.
    const int mode = use == FolderUse::Change ? W_OK | X_OK : X_OK;
    return faccessat(AT_FDCWD, NativePath(folder).constData(), mode, AT_EACCESS) == 0 ? 0 : errno;
}

} // namespace quarvel
