/*
 * Checks that ElementScan, fed a text in any number of pieces, reports the same start and end
 * offsets for an element as when it is fed the whole text. ScanInPieces cuts the text at given
 * offsets, feeds each piece in turn, calls Finish, and gathers Starts and Ends into a Scanned for
 * comparison. The cases cover nested nodes, missing or stray closing tags, and an element name
 * that overlaps itself.
 */
#include "markup/ElementScan.h"
#include "support/NamedCases.h"

#include <gtest/gtest.h>

#include <vector>

namespace quarvel {
namespace {

using test::PrintTo;

// Starts and ends are compared position by position through the defaulted equality.
struct Scanned {
    std::vector<quint32> starts;
    std::vector<quint32> ends;

    bool operator==(const Scanned&) const = default;
};

// Lets gtest print a failing Scanned as "start-end" pairs.
void PrintTo(const Scanned& scanned, std::ostream* out)
{
    for (std::size_t k = 0; k < scanned.starts.size(); ++k)
        *out << scanned.starts[k] << "-" << scanned.ends[k] << " ";
}

// cuts must be ascending offsets within the text. For a 10-byte text with cuts {4, 8}, the pieces
// fed are [0,4), [4,8) and [8,10).
Scanned ScanInPieces(QByteArrayView text, QByteArrayView element, const std::vector<qsizetype>& cuts)
{
    ElementScan scan(element);
    qsizetype from = 0;
    for (const qsizetype cut : cuts) {
        scan.Feed(text.sliced(from, cut - from));
        from = cut;
    }
    scan.Feed(text.sliced(from));
    // Finish comes after the last Feed, so nodes still open at the end are settled before the
    // results are read.
    scan.Finish();
    return {scan.Starts(), scan.Ends()};
}

struct PieceCase {
    const char* name;
    const char* text;
    const char* element;
};

class ElementScanPieces : public ::testing::TestWithParam<PieceCase> { };

// However the text is cut, the scan must find what one look at the whole text finds: a tag cut
// in two is found once, and the closing tags close the same nodes.
TEST_P(ElementScanPieces, FindWhatTheWholeTextGives)
{
    const QByteArrayView text(GetParam().text);
    const QByteArrayView element(GetParam().element);
    const Scanned whole = ScanInPieces(text, element, {});
    // The whole-text scan must find at least one start, so that the comparisons below cannot pass
    // on two empty results.
    ASSERT_FALSE(whole.starts.empty());
    // Every single cut point is tried, so every tag is split at every one of its characters once.
    for (qsizetype cut = 1; cut < text.size(); ++cut)
        EXPECT_EQ(ScanInPieces(text, element, {cut}), whole) << "cut at " << cut;
    // The text is also cut into equal pieces of 1 to 12 bytes, so one tag can be split more than
    // once.
    for (qsizetype size = 1; size <= 12; ++size) {
        std::vector<qsizetype> cuts;
        for (qsizetype cut = size; cut < text.size(); cut += size)
            cuts.push_back(cut);
        EXPECT_EQ(ScanInPieces(text, element, cuts), whole) << "pieces of " << size;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ElementScanPieces,
    ::testing::Values(
        PieceCase{"MameMachines",
                  "<mame>\n<machine name=\"a\"><rom/></machine>\n<machine name=\"b\" cloneof=\"a\"></machine>\n"
                  "<machine name=\"c\">x</machine></mame>",
                  "machine"},
        PieceCase{"NoClosingTags", "<a x=\"1\">one<a x=\"2\">two", "a"},
        PieceCase{"StrayClosingTagsFirst", "</a></a><a x=\"1\">one</a><a x=\"2\">two", "a"},
        PieceCase{"OnlyAStrayClosingTag", ":></m><m n", "m"},
        PieceCase{"NestedNodes", "<a x=\"1\">one<a x=\"2\">two</a>three</a>", "a"},
        PieceCase{"ClosingTagsNeverReachTheLastNodes", "<a x=\"1\">one</a><a x=\"2\">two<a x=\"3\">", "a"},
        PieceCase{"ClosingTagsBeyondTheLastNode", "<a x=\"1\">one</a></a></a>", "a"},
        PieceCase{"OverlappingOpeningTags", "<b <b <b x</b <b </b <b >", "b <b"},
        PieceCase{"GameElements", "<datafile><game name=\"g\"><rom name=\"r\"/></game><game name=\"h\"></game>",
                  "game"}),
    test::CaseName());

TEST(ElementScan, NothingFedFindsNothing)
{
    ElementScan scan("machine");
    scan.Feed({});
    scan.Finish();
    // An empty feed followed by Finish leaves no nodes.
    EXPECT_EQ(scan.Nodes(), 0u);
}

} // namespace
} // namespace quarvel
