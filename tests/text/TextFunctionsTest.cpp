/*
 * Checks small text helpers: removing the first marker, escaping control characters for a log
 * line, the one-line folder error with the system's reason, removing a character with or without
 * case, and reading raw stream bytes as text.
 */
#include "text/TextFunctions.h"
#include "support/NamedCases.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <ostream>

namespace quarvel {
namespace {

using test::PrintTo;

TEST(TextFunctions, DeletesTheFirstMarker)
{
    QString t = QStringLiteral("a]]>b]]>");
    DeleteFirst(t, QStringLiteral("]]>"));
    EXPECT_EQ(t, QStringLiteral("ab]]>"));
    // A marker that is absent leaves the text unchanged.
    DeleteFirst(t, QStringLiteral("zz"));
    EXPECT_EQ(t, QStringLiteral("ab]]>"));
}

TEST(TextFunctions, LogSafeTextShowsControlCharactersAndCutsLongTexts)
{
    // Characters below 0x20 and 0x7F become \x plus two lowercase hex digits, while a non-ASCII
    // letter passes through.
    EXPECT_EQ(LogSafeText(QStringLiteral("a\nb\r") + QChar(u'\0') + QChar(0x7F) + QChar(0xE9)),
              QStringLiteral("a\\x0ab\\x0d\\x00\\x7f") + QChar(0xE9));
    // With a limit, a longer text is cut to that many characters and ends in ...; a text of
    // exactly the limit stays whole.
    EXPECT_EQ(LogSafeText(u"abcdef", 4), QStringLiteral("abcd..."));
    EXPECT_EQ(LogSafeText(u"abcd", 4), QStringLiteral("abcd"));
}

TEST(TextFunctions, FolderErrorLineShowsTheWholeFolderOnOneLineWithTheSystemsReason)
{
    // The 300-character folder is not cut, but its line feed is still escaped; the reason after
    // the colon is the system's text for EROFS.
    const QString folder = QStringLiteral("/mnt/") + QString(300, u'x') + QStringLiteral("\n/");
    EXPECT_EQ(FolderErrorLine(folder, EROFS),
              QStringLiteral("Error: /mnt/") + QString(300, u'x') + QStringLiteral("\\x0a/: Read-only file system"));
}

TEST(TextFunctions, StripCharRemovesEveryOccurrence)
{
    EXPECT_EQ(StripChar(QStringLiteral("[[a]b["), u'[', false), QStringLiteral("a]b"));
    EXPECT_EQ(StripChar(QStringLiteral("aAbA"), u'a', false), QStringLiteral("AbA"));
    // true makes the match ignore case, so 'a' takes the capitals too.
    EXPECT_EQ(StripChar(QStringLiteral("aAbA"), u'a', true), QStringLiteral("b"));
}

struct StreamCase {
    const char* name;
    QByteArray bytes;
    QString text;
};

class StreamText : public ::testing::TestWithParam<StreamCase> { };

TEST_P(StreamText, ReadsTheBytesBeforeTheFirstZero)
{
    EXPECT_EQ(StreamToText(GetParam().bytes), GetParam().text);
}

// Text ends at the first zero byte; bytes that are valid UTF-8 decode as UTF-8, and anything else,
// a sequence cut at the end included, decodes as Latin-1. The literals are split after \0 so it
// and the following 7 do not form one octal escape, and the length argument keeps the zero inside
// the array.
INSTANTIATE_TEST_SUITE_P(Cases, StreamText,
                         ::testing::Values(StreamCase{"Empty", {}, QString()},
                                           StreamCase{"Digits", "12", QStringLiteral("12")},
                                           StreamCase{"LineEndsKept", "6\r\n", QStringLiteral("6\r\n")},
                                           StreamCase{"ZeroEndsTheText",
                                                      QByteArray("6\0"
                                                                 "7",
                                                                 3),
                                                      QStringLiteral("6")},
                                           StreamCase{"ZeroFirst",
                                                      QByteArray("\0"
                                                                 "7",
                                                                 2),
                                                      QString()},
                                           StreamCase{"Utf8", "D\xC3\xA4mon", QStringLiteral("D\u00E4mon")},
                                           StreamCase{"NotUtf8ReadsAsLatin1", "D\xE4mon", QStringLiteral("D\u00E4mon")},
                                           StreamCase{"CutUtf8ReadsAsLatin1", "7\xC3", QStringLiteral("7\u00C3")}),
                         test::CaseName());

} // namespace
} // namespace quarvel
