/*
 * Small text helpers: ASCII-only case folding and comparison, rewriting text so one log line shows
 * control characters as escapes, error lines built from errno values, and decoding of byte buffers
 * as UTF-8 with a Latin-1 fallback. The functions share no state. QuotedPath and FolderErrorLine
 * both pass their text whole through LogSafeText, and StreamToText cuts at the first zero byte
 * before handing the rest to AnsiToText.
 */
#include "text/TextFunctions.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstring>

namespace quarvel {

QString LowerAscii(const QString& text)
{
    // Most texts folded are already lower case: sharing them spares a copy per text.
    const auto firstUpper = std::find_if(text.cbegin(), text.cend(),
                                         [](QChar c) { return c.unicode() >= u'A' && c.unicode() <= u'Z'; });
    if (firstUpper == text.cend())
        return text;
    QString folded = text;
    // Folding starts at the first upper-case letter, since nothing before it needs changing: for
    // "abC" only index 2 changes, giving "abc".
    for (auto c = folded.begin() + (firstUpper - text.cbegin()); c != folded.end(); ++c)
        *c = LowerAsciiChar(*c);
    return folded;
}

// Escapes are two lower-case hex digits. For "a\nb" with maxChars 2, the shown part "a\n" becomes
// "a\x0a", and since the text was cut it ends as "a\x0a...". Characters from 0x80 up pass
// unchanged.
QString LogSafeText(QStringView text, qsizetype maxChars)
{
    const QStringView shown = text.left(maxChars);
    QString safe;
    safe.reserve(shown.size());
    for (const QChar c : shown) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7F)
            safe += QStringLiteral("\\x%1").arg(unsigned(u), 2, 16, QLatin1Char('0'));
        else
            safe += c;
    }
    if (shown.size() < text.size())
        safe += QStringLiteral("...");
    return safe;
}

QString QuotedPath(const QString& path)
{
    return QLatin1Char('"') + LogSafeText(path, WholeText) + QLatin1Char('"');
}

QString SystemReason(int error)
{
    char buffer[256];
    // The GNU strerror_r, which may give a text of its own rather than fill the buffer.
    return QString::fromLocal8Bit(strerror_r(error, buffer, sizeof buffer));
}

QString FolderErrorLine(QStringView folder, int error)
{
    return QStringLiteral("Error: ") + LogSafeText(folder, WholeText) + QStringLiteral(": ") + SystemReason(error);
}

bool IsAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool SameTextAscii(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (LowerAsciiChar(a[i]) != LowerAsciiChar(b[i]))
            return false;
    return true;
}

void DeleteFirst(QString& s, const QString& marker)
{
    // An empty marker leaves s unchanged.
    const qsizetype at = marker.isEmpty() ? -1 : s.indexOf(marker, 0, Qt::CaseSensitive);
    if (at >= 0)
        s.remove(at, marker.size());
}

QString StripChar(const QString& text, QChar c, bool ignoreCase)
{
    QString result;
    result.reserve(text.size());
    // The target is folded once, so with ignoreCase StripChar("aAb", 'A', true) gives "b".
    const QChar target = ignoreCase ? LowerAsciiChar(c) : c;
    for (QChar ch : text) {
        if ((ignoreCase ? LowerAsciiChar(ch) : ch) != target)
            result.append(ch);
    }
    return result;
}

QString AnsiToText(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // Latin-1 maps every byte to a character, so the fallback cannot fail: a lone 0xE9 byte is not
    // UTF-8 and reads as é.
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

QString StreamToText(QByteArrayView buffer)
{
    const qsizetype zero = buffer.indexOf('\0');
    return AnsiToText(zero < 0 ? buffer : buffer.first(zero));
}

} // namespace quarvel
