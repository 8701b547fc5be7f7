/*
 * Checks that Utf8PieceCheck, fed a text in pieces, reaches the verdict Qt's isValidUtf8 gives for
 * the whole text, and that it tells a text valid so far from a complete one.
 */
#include "text/Utf8PieceCheck.h"
#include "support/NamedCases.h"

#include <gtest/gtest.h>

namespace quarvel {
namespace {

using test::PrintTo;

struct Utf8Case {
    const char* name;
    QByteArray text;
};

class Utf8PieceCheckCases : public ::testing::TestWithParam<Utf8Case> { };

// A character cut between two pieces, or into a piece of its own per byte, must be judged as it
// is in the whole text.
TEST_P(Utf8PieceCheckCases, JudgesPiecesAsTheWholeText)
{
    const QByteArray& text = GetParam().text;
    const bool valid = QByteArrayView(text).isValidUtf8();
    // Cuts run from 0 to the full size, so an empty first or second piece is tried too.
    for (qsizetype cut = 0; cut <= text.size(); ++cut) {
        Utf8PieceCheck check;
        check.Feed(QByteArrayView(text).first(cut));
        check.Feed(QByteArrayView(text).sliced(cut));
        EXPECT_EQ(check.Complete(), valid) << "cut at " << cut;
    }
    // One byte per feed splits every multi-byte character into pieces of its own.
    Utf8PieceCheck bytes;
    for (const char byte : text)
        bytes.Feed(QByteArrayView(&byte, 1));
    EXPECT_EQ(bytes.Complete(), valid);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Utf8PieceCheckCases,
    ::testing::Values(Utf8Case{"Ascii", "<a>b</a>"},
                      Utf8Case{"TwoThreeAndFourByteCharacters", "\xC3\xA9-\xE2\x82\xAC-\xF0\x9F\x98\x80"},
                      Utf8Case{"Latin1Byte", "caf\xE9 au lait"}, Utf8Case{"CharacterCutShortAtTheEnd", "ab\xE2\x82"},
                      Utf8Case{"LoneContinuationBytes", "a\x80\x80\x80\x80z"},
                      Utf8Case{"LeadFollowedByAscii", "\xC3(x"}, Utf8Case{"OverlongEncoding", "\xC0\xAF"},
                      Utf8Case{"Utf16Mark", "\xFF\xFE<\x00a\x00"}),
    test::CaseName());

TEST(Utf8PieceCheck, AnUnfinishedCharacterIsValidSoFarButNotComplete)
{
    Utf8PieceCheck check;
    // Two bytes of a four-byte character: nothing wrong so far, but not complete until the other
    // two arrive.
    check.Feed("a\xF0\x9F");
    EXPECT_TRUE(check.Valid());
    EXPECT_FALSE(check.Complete());
    check.Feed("\x98\x80");
    EXPECT_TRUE(check.Complete());
}

} // namespace
} // namespace quarvel
