#include "text/ListText.h"

#include "base/QuarvelError.h"
#include "text/ListFileReader.h"

namespace quarvel {

namespace {

constexpr QByteArrayView Utf8Mark("\xEF\xBB\xBF");

// The file's bytes as they stood while it was read. A file cut short, grown or written over in
// the meantime would give a list that never was, so it is refused instead.
QByteArray ReadUnchanged(const QString& path)
{
    ListFileReader file(path);
    QByteArray bytes;
    file.Read(0, static_cast<qsizetype>(file.Size()), bytes);
    file.CheckUnchanged();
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
        throw QuarvelError(
            TextLines::OpenErrorText(path, QStringLiteral("The text is 4 GiB or larger, too large to read.")));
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
