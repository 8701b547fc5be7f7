/*
 * Reads digits into a 64-bit magnitude so that a value past the signed 32-bit range is caught
 * before the narrowing cast. StrToInt wraps ParseInteger and turns its empty result into an
 * exception quoting the whole text.
 */
#include "text/IntegerText.h"

#include "base/QuarvelError.h"

namespace quarvel {

namespace {

bool IsHexMark(QChar c)
{
    return c == u'x' || c == u'X';
}

} // namespace

int DigitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    int value = base;
    if (u >= u'0' && u <= u'9')
        value = u - u'0';
    else if (u >= u'a' && u <= u'f')
        value = u - u'a' + 10;
    else if (u >= u'A' && u <= u'F')
        value = u - u'A' + 10;
    // A character that is no digit leaves value at base, and so does a letter too high for the
    // base (for example 'a' in base 10 gives 10); both fail the test and give -1.
    return value < base ? value : -1;
}

std::optional<qint32> ParseInteger(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i < n && (text[i] == u'$' || IsHexMark(text[i]))) {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && IsHexMark(text[i + 1])) {
        base = 16;
        i += 2;
    }
    // Spaces alone, a bare sign or a bare hex mark hold no digit and do not convert.
    if (i == n)
        return std::nullopt;

    // The magnitude of the lowest value is one more than that of the highest.
    const qint64 limit = negative ? qint64(1) << 31 : (qint64(1) << 31) - 1;
    qint64 magnitude = 0;
    for (; i < n; ++i) {
        const int digit = DigitValue(text[i], base);
        if (digit < 0)
            return std::nullopt;
        magnitude = magnitude * base + digit;
        // Checked after every digit, so the magnitude never passes limit * 16 + 15 and 64 bits
        // always hold it. "-2147483648" meets the limit 2^31 exactly and passes, while
        // "2147483648" passes 2^31 - 1 and fails.
        if (magnitude > limit)
            return std::nullopt;
    }
    return static_cast<qint32>(negative ? -magnitude : magnitude);
}

qint32 StrToInt(const QString& text)
{
    const std::optional<qint32> value = ParseInteger(text);
    if (!value)
        throw QuarvelError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return *value;
}

} // namespace quarvel
