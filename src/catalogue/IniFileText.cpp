/*
 * Reads a small user list file into lines text, refusing it before the full read when it is a
 * special file, cannot be opened, is empty, is larger than the limit, or has a NUL in its first 64
 * KiB without a UTF-16 mark. After decoding, it refuses text that is blank or still holds a NUL.
 * Refusals builds every error from the wording's refusal prefix and a reason naming the quoted
 * path.
 */
#include "catalogue/IniFileText.h"

#include "base/QuarvelError.h"
#include "files/Paths.h"
#include "text/TextFunctions.h"
#include "text/TextLines.h"

#include <QByteArrayView>
#include <QFile>

namespace quarvel {

namespace {

// Enough to see a binary file for what it is before reading the rest of it.
constexpr qint64 SniffBytes = 64 * 1024;

bool StartsWithUtf16Mark(QByteArrayView bytes)
{
    // FF FE and FE FF are the little- and big-endian UTF-16 byte-order marks.
    return bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
}

// UTF-16 text is full of NUL bytes, so only a file without its byte-order mark counts as binary by them.
bool LooksBinary(QByteArrayView bytes)
{
    return !StartsWithUtf16Mark(bytes) && bytes.contains('\0');
}

// Holds references to Read's path and wording, so it lives only inside Read.
class Refusals {
public:
    Refusals(const QString& path, const IniFileText::Wording& wording)
        : path_(path)
        , wording_(wording)
    {
    }

    QuarvelError Open(const QString& reason) const { return Refuse(TextLines::OpenErrorText(path_, reason)); }
    QuarvelError Empty() const { return Refuse(QuotedPath(path_) + QStringLiteral(" is empty.")); }
    QuarvelError Binary() const
    {
        return Refuse(QuotedPath(path_)
                      + QStringLiteral(" is a binary file, not a %1.").arg(QLatin1String(wording_.noun)));
    }
    QuarvelError TooLarge(std::int64_t maxBytes) const
    {
        // The limit is shown in whole megabytes, rounded down: 64 << 20 bytes reads as 64 MB.
        return Refuse(QuotedPath(path_)
                      + QStringLiteral(" is larger than %1 MB, too large for a %2.")
                            .arg(maxBytes >> 20)
                            .arg(QLatin1String(wording_.noun)));
    }

private:
    QuarvelError Refuse(const QString& reason) const { return QuarvelError(QLatin1String(wording_.refusal) + reason); }

    const QString& path_;
    const IniFileText::Wording& wording_;
};

} // namespace

QByteArray IniFileText::Read(const QString& path, std::int64_t maxBytes, const Wording& wording)
{
    const Refusals refusals(path, wording);
    if (IsSpecialFile(path))
        throw refusals.Open(QStringLiteral("It is not a regular file."));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw refusals.Open(file.errorString());
    if (file.size() == 0)
        throw refusals.Empty();
    if (file.size() > maxBytes)
        throw refusals.TooLarge(maxBytes);
    // peek reads without consuming, so the readAll below still gets the file from its start.
    if (LooksBinary(file.peek(SniffBytes)))
        throw refusals.Binary();

    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw refusals.Open(file.errorString());
    // The file may have grown since its size was read.
    if (bytes.size() > maxBytes)
        throw refusals.TooLarge(maxBytes);
    QByteArray text = TextLines::Decode(std::move(bytes));
    // A file of nothing but blanks and line breaks is refused like a zero-byte one.
    if (QByteArrayView(text).trimmed().isEmpty())
        throw refusals.Empty();
    // The sniff saw only the first 64 KiB and skipped files with a UTF-16 mark, so a NUL anywhere
    // in the decoded text refuses the file now.
    if (text.contains('\0'))
        throw refusals.Binary();
    return text;
}

} // namespace quarvel
