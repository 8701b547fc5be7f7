#include "text/ListText.h"

#include "base/QuarvelError.h"
#include "files/Paths.h"

#include <QDateTime>
#include <QFile>

namespace quarvel {

namespace {

constexpr QByteArrayView Utf8Mark("\xEF\xBB\xBF");

QuarvelError ReadError(const QString& path, const QString& reason)
{
    return QuarvelError(TextLines::OpenErrorText(path, reason));
}

struct FileState {
    qint64 size = 0;
    QDateTime modified;

    bool operator==(const FileState&) const = default;
};

FileState StateOf(const QFile& file)
{
    return {file.size(), file.fileTime(QFileDevice::FileModificationTime)};
}

// The file's bytes as they stood while it was read. A file cut short, grown or written over in
// the meantime would give a list that never was, so it is refused instead.
QByteArray ReadUnchanged(const QString& path)
{
    if (IsSpecialFile(path))
        throw ReadError(path, QStringLiteral("It is not a regular file."));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ReadError(path, file.errorString());
    const FileState before = StateOf(file);
    if (before.size >= TextLines::MaxDocumentBytes)
        throw ReadError(path, QStringLiteral("The file is 4 GiB or larger, too large to read."));
    QByteArray bytes(static_cast<qsizetype>(before.size), Qt::Uninitialized);
    const qint64 got = file.read(bytes.data(), before.size);
    if (got < 0)
        throw ReadError(path, file.errorString());
    char past = 0;
    if (got != before.size || file.read(&past, 1) != 0 || StateOf(file) != before)
        throw ReadError(path, QStringLiteral("The list changed while it was read."));
    return bytes;
}

} // namespace

void ListText::LoadFromFile(const QString& path)
{
    QByteArray bytes = ReadUnchanged(path);
    const qsizetype markLength = bytes.startsWith(Utf8Mark) ? Utf8Mark.size() : 0;
    const QByteArrayView body = QByteArrayView(bytes).sliced(markLength);
    // Lines text widens every lone line break to CR LF; a text kept as written that could reach
    // the 4 GiB limit that way is left to the decoder, which checks.
    if (2 * body.size() + 2 < TextLines::MaxDocumentBytes && body.isValidUtf8()) {
        text_ = std::move(bytes);
        markLength_ = markLength;
        asWritten_ = true;
        return;
    }
    QByteArray text = TextLines::Decode(std::move(bytes));
    if (text.size() >= TextLines::MaxDocumentBytes)
        throw ReadError(path, QStringLiteral("The text is 4 GiB or larger, too large to read."));
    text_ = std::move(text);
    markLength_ = 0;
    asWritten_ = false;
}

void ListText::Clear()
{
    text_.clear();
    markLength_ = 0;
    asWritten_ = false;
}

} // namespace quarvel
