#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>

namespace quarvel {

// A machine list file opened for reading in pieces. The file is read, never mapped: a mapped
// file that another program cuts short stops the program at the first read past its new end.
// Every failure throws "Cannot open file "<path>". <reason>", and a file that is cut short,
// grown or written over while it is read gives the reason "The list changed while it was read."
class ListFileReader {
public:
    // Refuses what is not a regular file, a file that cannot be opened and one of 4 GiB or more.
    explicit ListFileReader(const QString& path);

    qint64 Size() const { return opened_.size; }
    // Makes piece the length bytes from offset on, which must lie within Size().
    void Read(qint64 offset, qsizetype length, QByteArray& piece);
    // Throws unless the file still has the size and modification time it had when opened and
    // nothing follows the size it had.
    void CheckUnchanged();

private:
    struct FileState {
        qint64 size = 0;
        QDateTime modified;

        bool operator==(const FileState&) const = default;
    };

    FileState StateNow() const;
    [[noreturn]] void ThrowError(const QString& reason) const;

    QString path_;
    QFile file_;
    FileState opened_;
};

} // namespace quarvel
