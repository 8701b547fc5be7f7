#include "fileops/OperationJournal.h"

#include "base/QuarvelError.h"
#include "text/TextFunctions.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <chrono>

#include <fcntl.h>
#include <unistd.h>

namespace quarvel {

namespace {

// Operations started within one millisecond get a number after the time.
constexpr int NameAttempts = 100;

QuarvelError WriteError(const QString& path, int error)
{
    return QuarvelError(
        QStringLiteral("can't write the journal %1: %2").arg(LogSafeText(path, WholeText), SystemReason(error)));
}

QString NameOf(const QDateTime& utc, int number)
{
    const QString time = utc.toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    return (number == 1 ? time : time + u'-' + QString::number(number)) + QStringLiteral(".jsonl");
}

// The journal's own name is on the disk once the folder is: a crash must not lose the whole file.
int SyncFolder(const QString& folder)
{
    const int descriptor = open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return errno;
    const int error = fsync(descriptor) == 0 ? 0 : errno;
    close(descriptor);
    return error;
}

// A system crash loses at most this much of the journal's end. The lines reach the system at once,
// so a crash of the program loses none of them; waiting for the disk at every line, or even every
// 64 lines, makes a move within one file system tens of times slower, since each wait also writes
// out the renames before it.
constexpr std::chrono::milliseconds TimePerSync{250};

int WriteAll(int descriptor, const QByteArray& line)
{
    qsizetype done = 0;
    while (done < line.size()) {
        const ssize_t written = write(descriptor, line.constData() + done, std::size_t(line.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return errno;
        if (written == 0)
            return EIO;
        done += written;
    }
    return 0;
}

// The data and the length the file needs to read it back; its times may wait.
int SyncData(int descriptor)
{
    return fdatasync(descriptor) == 0 ? 0 : errno;
}

int AppendTo(int descriptor, const QByteArray& line)
{
    const int error = WriteAll(descriptor, line);
    return error != 0 ? error : SyncData(descriptor);
}

} // namespace

OperationJournal::OperationJournal(const QString& folder, const JournalHeader& header)
{
    if (!QDir().mkpath(folder))
        throw WriteError(folder, errno != 0 ? errno : EACCES);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int number = 1; number <= NameAttempts && descriptor_ < 0; ++number) {
        path_ = QDir(folder).filePath(NameOf(now, number));
        descriptor_ = open(QFile::encodeName(path_).constData(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC,
                           0600);
        if (descriptor_ < 0 && errno != EEXIST)
            throw WriteError(path_, errno);
    }
    if (descriptor_ < 0)
        throw WriteError(path_, EEXIST);
    // A journal without its header would name no operation: it goes again.
    try {
        Append(JournalLine::OfHeader(header));
        if (const int error = SyncFolder(folder); error != 0)
            throw WriteError(path_, error);
    } catch (const QuarvelError&) {
        close(descriptor_);
        unlink(QFile::encodeName(path_).constData());
        throw;
    }
}

OperationJournal::~OperationJournal()
{
    // Every line is already written: a failure here costs only their surviving a system crash.
    if (unsynced_)
        SyncData(descriptor_);
    close(descriptor_);
    if (!recorded_)
        unlink(QFile::encodeName(path_).constData());
}

void OperationJournal::Record(const JournalEntry& entry)
{
    if (const int error = WriteAll(descriptor_, JournalLine::OfEntry(entry)); error != 0)
        throw WriteError(path_, error);
    recorded_ = true;
    unsynced_ = true;
    const auto now = std::chrono::steady_clock::now();
    if (now - lastSync_ < TimePerSync)
        return;
    if (const int error = SyncData(descriptor_); error != 0)
        throw WriteError(path_, error);
    unsynced_ = false;
    lastSync_ = now;
}

void OperationJournal::Append(const QByteArray& line)
{
    if (const int error = AppendTo(descriptor_, line); error != 0)
        throw WriteError(path_, error);
}

void OperationJournal::MarkUndone(const QString& path, const QString& time)
{
    const int descriptor = open(QFile::encodeName(path).constData(), O_RDWR | O_APPEND | O_CLOEXEC);
    if (descriptor < 0)
        throw WriteError(path, errno);
    // A last line that a crash cut short stays a line of its own, and the mark one of its own.
    QByteArray line = JournalLine::OfUndone(time);
    const off_t size = lseek(descriptor, 0, SEEK_END);
    char last = '\n';
    if (size > 0 && pread(descriptor, &last, 1, size - 1) == 1 && last != '\n')
        line.prepend('\n');
    const int error = AppendTo(descriptor, line);
    close(descriptor);
    if (error != 0)
        throw WriteError(path, error);
}

} // namespace quarvel
