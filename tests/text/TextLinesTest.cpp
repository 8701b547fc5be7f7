/*
 * Checks that TextLines turns a file's bytes into UTF-8 text with each line ended by CR LF,
 * whatever the encoding and line breaks, and that Decode does the same for bytes in memory. It
 * also checks the refusals of a missing file, a 4 GiB file and a pipe, and the reading of a procfs
 * file that reports no size. The LineTextDecoder tests feed bytes in pieces and check both the
 * decoded text and the validity Finish reports.
 */
#include "text/TextLines.h"
#include "base/QuarvelError.h"
#include "support/NamedCases.h"
#include "support/TestFiles.h"
#include "text/LineTextDecoder.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace quarvel {
namespace {

using test::PrintTo;

struct LoadCase {
    const char* name;
    QByteArray bytes;
    QByteArray text; // UTF-8, every line ended by CR LF
};

class TextLinesLoad : public ::testing::TestWithParam<LoadCase> { };

TEST_P(TextLinesLoad, DecodesAndEndsEveryLineWithCrLf)
{
    // Each case gets a fresh temporary folder, removed when the test ends.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("list.txt"));
    test::WriteFile(path, GetParam().bytes);
    TextLines lines;
    lines.LoadFromFile(path);
    EXPECT_EQ(lines.Text(), GetParam().text);
}

// Decoding bytes already in memory gives what reading them from a file gives; a text that is
// lines text already comes back as it is.
TEST_P(TextLinesLoad, DecodesInMemoryAsFromAFile)
{
    EXPECT_EQ(TextLines::Decode(GetParam().bytes), GetParam().text);
}

// Every CR LF, lone CR and lone LF is one break, so CR then CR LF gives two; a last line without a
// break gains CR LF, and a final break adds no empty line. A UTF-8 mark is dropped, and after it a
// bad or cut sequence becomes U+FFFD while the rest stays UTF-8; without a mark, one byte that is
// not UTF-8 makes the whole file Latin-1. UTF-16 is recognised by its mark in either byte order.
// The eight-byte cases put a CR as the eighth byte, with or without its LF after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextLinesLoad,
    ::testing::Values(LoadCase{"Empty", "", ""}, LoadCase{"LoneLineFeeds", "a\n\nb", "a\r\n\r\nb\r\n"},
                      LoadCase{"MixedBreaks", "a\r\nb\rc\nd\r\n", "a\r\nb\r\nc\r\nd\r\n"},
                      LoadCase{"FinalBreakAddsNoLine", "a\n", "a\r\n"}, LoadCase{"OnlyABreak", "\n", "\r\n"},
                      LoadCase{"LoneCrAtEnd", "a\r", "a\r\n"}, LoadCase{"CrBeforeCrLf", "a\r\r\nb", "a\r\n\r\nb\r\n"},
                      LoadCase{"Utf8WithoutMark", "Pok\xC3\xA9mon\n", "Pok\xC3\xA9mon\r\n"},
                      LoadCase{"Utf8WithMark", "\xEF\xBB\xBFx\xC3\xA9\n", "x\xC3\xA9\r\n"},
                      LoadCase{"MarkedUtf8KeepsUtf8AroundABadByte", "\xEF\xBB\xBF\xC3\xA9 caf\xE9\n",
                               "\xC3\xA9 caf\xEF\xBF\xBD\r\n"},
                      LoadCase{"MarkedUtf8CutBeforeABreak", "\xEF\xBB\xBF\xE2\x82\nb", "\xEF\xBF\xBD\r\nb\r\n"},
                      LoadCase{"MarkedUtf8CutByALeadByte", "\xEF\xBB\xBF\xE2\xC3\xA9", "\xEF\xBF\xBD\xC3\xA9\r\n"},
                      LoadCase{"MarkedUtf8EndingInsideACharacter",
                               "\xEF\xBB\xBF"
                               "a\xF0\x9F\x98",
                               "a\xEF\xBF\xBD\r\n"},
                      LoadCase{"Latin1WhenNotUtf8", "caf\xE9\nna\xEFve", "caf\xC3\xA9\r\nna\xC3\xAFve\r\n"},
                      LoadCase{"Latin1WithCr", "\xE9\r\xE8", "\xC3\xA9\r\n\xC3\xA8\r\n"},
                      LoadCase{"Utf16LittleEndian",
                               QByteArray("\xFF\xFE"
                                          "a\0\n\0\xE9\0",
                                          8),
                               "a\r\n\xC3\xA9\r\n"},
                      LoadCase{"Utf16BigEndian", QByteArray("\xFE\xFF\0a\0\r\0b", 8), "a\r\nb\r\n"},
                      LoadCase{"LoneLineFeedBeforeAFinalCrLf", "a\nb\r\n", "a\r\nb\r\n"},
                      LoadCase{"LoneCrBeforeAFinalCrLf", "a\rb\r\n", "a\r\nb\r\n"},
                      LoadCase{"CrBeforeAFinalCrLf", "ab\r\r\n", "ab\r\n\r\n"},
                      LoadCase{"LineFeedThenCr", "a\n\rb\r\n", "a\r\n\r\nb\r\n"},
                      LoadCase{"LineFeedFirst", "\nab\r\n", "\r\nab\r\n"},
                      LoadCase{"CrLfAcrossEightBytes", "1234567\r\nabcdef\r\n", "1234567\r\nabcdef\r\n"},
                      LoadCase{"LoneCrAtTheEndOfEightBytes", "1234567\rabcdef\r\n", "1234567\r\nabcdef\r\n"},
                      LoadCase{"CrLfLinesInUtf8", "Pok\xC3\xA9mon\r\n", "Pok\xC3\xA9mon\r\n"},
                      LoadCase{"CrLfLinesInLatin1", "caf\xE9\r\n", "caf\xC3\xA9\r\n"},
                      LoadCase{"LongUnixText", QByteArray("0123456789abcdef\n").repeated(1000),
                               QByteArray("0123456789abcdef\r\n").repeated(1000)}),
    test::CaseName());

TEST(TextLines, MissingFileRaisesTheOpenErrorAndKeepsTheText)
{
    QTemporaryDir folder;
    const QString good = folder.filePath(QStringLiteral("good.txt"));
    test::WriteFile(good, "kept\n");
    TextLines lines;
    lines.LoadFromFile(good);
    const QString missing = folder.filePath(QStringLiteral("missing.xml"));
    try {
        lines.LoadFromFile(missing);
        FAIL() << "no error";
    } catch (const QuarvelError& error) {
        // The message starts with the quoted path and, by the next check, goes on with a reason.
        EXPECT_TRUE(error.Message().startsWith(QStringLiteral("Cannot open file \"%1\". ").arg(missing)))
            << error.Message().toStdString();
        EXPECT_GT(error.Message().size(), QStringLiteral("Cannot open file \"%1\". ").arg(missing).size());
    }
    // The failed load leaves the text of the earlier load in place.
    EXPECT_EQ(lines.Text(), "kept\r\n");
}

TEST(TextLines, DocumentOfFourGibibytesIsRefusedWithoutReadingIt)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("huge.xml"));
    QFile huge(path);
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.resize(qint64(1) << 32)); // sparse: no disk or memory is used
    huge.close();
    TextLines lines;
    try {
        // A file of exactly 2^32 bytes is refused, and the message names the 4 GiB size.
        lines.LoadFromFile(path);
        FAIL() << "no error";
    } catch (const QuarvelError& error) {
        EXPECT_TRUE(error.Message().contains(QStringLiteral("4 GiB"))) << error.Message().toStdString();
    }
    EXPECT_TRUE(lines.IsEmpty());
}

TEST(TextLines, ProcfsFileReportingNoSizeIsReadWhole)
{
    TextLines lines;
    // procfs files report a size of zero, yet the whole content must be read, its LF breaks turned
    // into CR LF.
    lines.LoadFromFile(QStringLiteral("/proc/self/status"));
    EXPECT_TRUE(lines.Text().startsWith("Name:")) << lines.Text().left(40).toStdString();
    EXPECT_TRUE(lines.Text().contains("\r\nPid:"));
    EXPECT_TRUE(lines.Text().endsWith("\r\n"));
}

TEST(TextLines, PipeIsRefusedWithoutWaitingForAWriter)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("pipe.xml"));
    // Opening a FIFO for reading blocks until a writer appears; no writer ever comes here, so the
    // load must refuse it without such a wait.
    ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    TextLines lines;
    try {
        lines.LoadFromFile(path);
        FAIL() << "no error";
    } catch (const QuarvelError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Cannot open file \"%1\". It is not a regular file.").arg(path));
    }
}

} // namespace
} // namespace quarvel

namespace quarvel {
namespace {

// Feeding the same bytes in pieces of any size gives the text a single feed gives, whatever
// a piece boundary splits: a CR LF pair, a UTF-8 sequence or a run of plain bytes.
TEST(LineTextDecoder, PiecesGiveTheSameTextAsOneFeed)
{
    // The input mixes a two-byte and a four-byte character, CR LF, a lone CR, lone LFs, a CR
    // before CR LF, a long ASCII run and no final break.
    const QByteArray input = QByteArray(
        "caf\xC3\xA9\r\n\xF0\x9F\x98\x80 a\rb\n\nlong plain run of ascii text\r\r\nend");
    // Every piece size from 1 to the whole input, so each boundary position gets split.
    for (qsizetype piece = 1; piece <= input.size(); ++piece) {
        // Expects exactly the input's size here; the test below passes 0.
        LineTextDecoder decoder(LineTextDecoder::Encoding::Utf8, input.size());
        for (qsizetype at = 0; at < input.size(); at += piece)
            ASSERT_TRUE(decoder.Feed(QByteArrayView(input).sliced(at, std::min(piece, input.size() - at))));
        // valid starts false so the check shows Finish setting it.
        bool valid = false;
        EXPECT_EQ(decoder.Finish(valid),
                  "caf\xC3\xA9\r\n\xF0\x9F\x98\x80 a\r\nb\r\n\r\nlong plain run of ascii text\r\n\r\nend\r\n")
            << piece;
        EXPECT_TRUE(valid);
    }
}

TEST(LineTextDecoder, RejectsWhatIsNotUtf8)
{
    // Each sequence breaks a UTF-8 rule somewhere, and Feed reports false on it without waiting
    // for Finish.
    for (const QByteArray& bad : {QByteArray("\xC0\xAF"), QByteArray("\xED\xA0\x80"), QByteArray("\xF4\x90\x80\x80"),
                                  QByteArray("\xE2\x82x"), QByteArray("\xE2\x82\n"), QByteArray("\x80")}) {
        LineTextDecoder decoder(LineTextDecoder::Encoding::Utf8, bad.size());
        EXPECT_FALSE(decoder.Feed(bad)) << bad.toHex().toStdString();
    }
    // A sequence cut short at the end passes Feed, since more bytes could follow, but Finish
    // clears valid.
    LineTextDecoder truncated(LineTextDecoder::Encoding::Utf8, 2);
    EXPECT_TRUE(truncated.Feed("\xE2\x82"));
    bool valid = true;
    truncated.Finish(valid);
    EXPECT_FALSE(valid);
}

// A file may hold more than the size it reported when it was opened: it grew meanwhile, or
// it is a procfs file reporting none. The decoder takes whatever arrives.
TEST(LineTextDecoder, TakesMoreInputThanExpected)
{
    struct Case {
        LineTextDecoder::Encoding encoding;
        QByteArray piece;
        QByteArray decodedPiece;
    };
    // Utf8Replacing turns each stray byte into U+FFFD, and Latin1 turns each high byte into its
    // two-byte UTF-8 form.
    for (const Case& each :
         {Case{LineTextDecoder::Encoding::Utf8, "a\n\n\n", "a\r\n\r\n\r\n"},
          Case{LineTextDecoder::Encoding::Latin1, "\xE9\r\xE9\n", "\xC3\xA9\r\n\xC3\xA9\r\n"},
          Case{LineTextDecoder::Encoding::Utf8Replacing, "\x80\x80\x80\x80", QByteArray("\xEF\xBF\xBD").repeated(4)}}) {
        // An expected size of 0, yet 400000 bytes arrive.
        LineTextDecoder decoder(each.encoding, 0);
        for (int i = 0; i < 100000; ++i)
            ASSERT_TRUE(decoder.Feed(each.piece));
        bool valid = false;
        const QByteArray text = decoder.Finish(valid);
        EXPECT_TRUE(valid);
        // A final CR LF is added only when the decoded text does not already end in a line feed.
        EXPECT_EQ(text, each.decodedPiece.repeated(100000) + (each.decodedPiece.endsWith('\n') ? "" : "\r\n"));
    }
}

TEST(TextLines, FileLargerThanOneReadChunkKeepsItsLineBreaksAndCharacters)
{
    // Each line is 7 bytes, so the reads split pairs and characters at many places.
    const QByteArray line = "ab\xC3\xA9z\r\n";
    // 400000 lines of 7 bytes give 2800000 bytes.
    QByteArray file = line.repeated(400000);
    file.append("\xE9"); // one Latin-1 byte at the very end turns the whole file into Latin-1
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("big.txt"));
    // Without the last byte the file is valid UTF-8 and comes back unchanged.
    test::WriteFile(path, file.chopped(1));
    TextLines lines;
    lines.LoadFromFile(path);
    EXPECT_EQ(lines.Text(), line.repeated(400000));
    test::WriteFile(path, file);
    lines.LoadFromFile(path);
    // Read as Latin-1, each C3 A9 pair becomes two characters, encoded C3 83 C2 A9, and the final
    // E9 forms a last line of its own.
    EXPECT_EQ(lines.Text(), QByteArray("ab\xC3\x83\xC2\xA9z\r\n").repeated(400000) + "\xC3\xA9\r\n");
}

} // namespace
} // namespace quarvel
