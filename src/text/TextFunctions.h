#pragma once

#include <QByteArrayView>
#include <QString>

#include <limits>

namespace quarvel {

// Text helpers whose letter-case rules fold only the ASCII letters A to Z, so folding
// never changes a text's length and positions found in a folded copy stay valid.

// Inline: hashing and comparing names fold every character.
inline QChar LowerAsciiChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') ? QChar(char16_t(u + (u'a' - u'A'))) : c;
}
QString LowerAscii(const QString& text);
bool SameTextAscii(QStringView a, QStringView b);

// True when every byte is below 0x80.
bool IsAscii(QByteArrayView bytes);

// Removes the first occurrence of marker from s, if any.
void DeleteFirst(QString& s, const QString& marker);
// Removes every occurrence of c; with ignoreCase both ASCII cases of c go.
QString StripChar(const QString& text, QChar c, bool ignoreCase);

// The text as one log or output line can show it: every control character (line breaks and
// NUL included) written as \xNN, and a text longer than maxChars cut there with "...".
QString LogSafeText(QStringView text, qsizetype maxChars = 256);
// A path as a message quotes it: whole, between double quotes, control characters as LogSafeText writes them.
QString QuotedPath(const QString& path);
// The maxChars that never cuts: a file name or a field is shown whole, however long.
inline constexpr qsizetype WholeText = std::numeric_limits<qsizetype>::max();

// The system's text for an errno value, as strerror gives it: "Permission denied".
QString SystemReason(int error);
// The one line that says why a folder cannot be used: "Error: " + folder + ": " + the system's reason.
QString FolderErrorLine(QStringView folder, int error);

// Bytes in the system's 8-bit text encoding: UTF-8 when they are valid UTF-8, else Latin-1,
// so any byte sequence gives a text and the ASCII range reads the same either way.
QString AnsiToText(QByteArrayView bytes);
// The text of a receive buffer: its bytes up to the first zero byte, read as AnsiToText does.
QString StreamToText(QByteArrayView buffer);

} // namespace quarvel
