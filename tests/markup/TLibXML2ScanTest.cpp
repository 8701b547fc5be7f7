/*
 * Checks how TLibXML2 splits its data into main nodes numbered from 1. In plain mode a node is the
 * text after an exact "<name>" tag, up to a closing tag; in extended mode it begins at an opening
 * pattern "<name " and keeps that tag. SetMainNode scans and reports whether it found anything,
 * and Nodes counts the results. For each node, GetNodeData and LoadNode followed by NodeData must
 * give the same text. Further tests fix what a rescan, new data or an out-of-range number does to
 * the scan and to the loaded node.
 */
#include "markup/TLibXML2.h"
#include "support/NamedCases.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace quarvel {
namespace {

using test::PrintTo;

// 106 characters in all: "<mame>" fills positions 1 to 6, and the machine tag begins at 7.
// "</year>" ends at 89, "</machine>" takes 90 to 99 and "</mame>" takes 100 to 106.
const QString MameDocument = QStringLiteral(
    "<mame><machine name=\"x\" cloneof=\"y\"><description>X (set 2)</description><year>1981</year></machine></mame>");

TLibXML2 Document(const QString& text)
{
    TLibXML2 doc;
    doc.SetData(text.toUtf8());
    return doc;
}

// The characters from 1-based position start to position end, both included.
QString Span(const QString& text, qsizetype start, qsizetype end)
{
    // QString::mid takes a 0-based offset and a length, so Span(t, 7, 89) is t.mid(6, 83): the 83
    // characters from the seventh on.
    return text.mid(start - 1, end - start + 1);
}

TEST(TLibXML2Scan, MameDocumentNodesLieWhereTheTagsPlaceThem)
{
    ASSERT_EQ(MameDocument.size(), 106);
    TLibXML2 doc = Document(MameDocument);

    // Extended mode keeps the opening tag and stops just before "</machine>", which gives
    // positions 7 to 89.
    EXPECT_TRUE(doc.SetMainNode(QStringLiteral("machine"), true));
    ASSERT_EQ(doc.Nodes(), 1u);
    EXPECT_EQ(doc.GetNodeData(1), Span(MameDocument, 7, 89));
    EXPECT_EQ(doc.GetNodeData(1), QStringLiteral("<machine name=\"x\" cloneof=\"y\"><description>X (set 2)"
                                                 "</description><year>1981</year>"));

    // Plain mode skips "<mame>" itself. The node therefore begins right after it, at 7, and ends
    // just before "</mame>" at 100, so "</machine>" is part of it.
    doc.SetMainNode(QStringLiteral("mame"), false);
    ASSERT_EQ(doc.Nodes(), 1u);
    EXPECT_EQ(doc.GetNodeData(1), Span(MameDocument, 7, 99));
}

struct ScanCase {
    const char* name;
    QString data;
    QString element;
    bool extended;
    QStringList nodes; // the text of every node found, in order
};

class TLibXML2ScanCases : public ::testing::TestWithParam<ScanCase> { };

TEST_P(TLibXML2ScanCases, FindsTheNodesAndTheirTexts)
{
    const ScanCase& c = GetParam();
    TLibXML2 doc = Document(c.data);
    const bool found = doc.SetMainNode(c.element, c.extended);

    // Success means at least one node was found, even when that node's text is empty.
    EXPECT_EQ(found, !c.nodes.isEmpty());
    ASSERT_EQ(doc.Nodes(), static_cast<quint32>(c.nodes.size()));
    for (quint32 k = 1; k <= doc.Nodes(); ++k) {
        EXPECT_EQ(doc.GetNodeData(k), c.nodes[k - 1]) << "node " << k;
        ASSERT_TRUE(doc.LoadNode(k));
        EXPECT_EQ(doc.NodeData(), c.nodes[k - 1]) << "node " << k;
    }
}

// In extended mode the opening pattern is "<", the name and a space, matched with letter case. It
// is found even where patterns overlap or stand inside a comment. Closing tags are used in
// document order: each node ends at the first one after both its start and the previous node's
// closing tag, so nested nodes overlap. A node that gets no closing tag is empty if the data holds
// any closing tag at all; otherwise it runs to the next node or to the end.
INSTANTIATE_TEST_SUITE_P(
    Extended, TLibXML2ScanCases,
    ::testing::Values(
        ScanCase{"NoClosingTagsRunToTheNextNode",
                 "<a x=\"1\">one<a x=\"2\">two",
                 "a",
                 true,
                 {"<a x=\"1\">one", "<a x=\"2\">two"}},
        ScanCase{"StrayClosingTagFirst", "</a><a x=\"1\">one</a><a x=\"2\">two", "a", true, {"<a x=\"1\">one", ""}},
        ScanCase{"NestedNodesOverlap",
                 "<a x=\"1\">one<a x=\"2\">two</a>three</a>",
                 "a",
                 true,
                 {"<a x=\"1\">one<a x=\"2\">two", "<a x=\"2\">two</a>three"}},
        ScanCase{"PatternInsideAComment",
                 "<!--<machine old--><machine name=\"a\"></machine>",
                 "machine",
                 true,
                 {"<machine old--><machine name=\"a\">", ""}},
        ScanCase{"NodesTheClosingTagsNeverReachStayEmpty",
                 "<a x=\"1\">one</a><a x=\"2\">two",
                 "a",
                 true,
                 {"<a x=\"1\">one", ""}},
        ScanCase{
            "ClosingTagsBeyondTheLastNodeAreLeftOver", "<a x=\"1\">one</a></a></a>", "a", true, {"<a x=\"1\">one"}},
        ScanCase{"OnlyStrayClosingTagsGiveAnEmptyNode", "</a></a><a x=\"1\">z", "a", true, {""}},
        ScanCase{"LastNodeWithoutClosingRunsToTheEnd", "<a ", "a", true, {"<a "}},
        ScanCase{"OverlappingOpeningPatternsAreNodesEach", "<b <b <b x", "b <b", true, {"<b ", "<b <b x"}},
        ScanCase{"TabAfterTheNameIsNoNode", "<machine\tname=\"a\"></machine>", "machine", true, {}},
        ScanCase{"TagWithoutAttributesIsNoNode", "<machine>x</machine>", "machine", true, {}},
        ScanCase{"LongerNameIsNoNode", "<machines n=\"1\"></machines>", "machine", true, {}},
        ScanCase{"LetterCaseMustMatch", "<Machine name=\"a\"></Machine>", "machine", true, {}},
        ScanCase{"NonAsciiTextIsKept",
                 QString::fromUtf8("<m n=\"\xC3\xA9\">Pok\xC3\xA9mon \xE3\x83\x9D</m><m n=\"2\">\xF0\x9F\x8E\xAE</m>"),
                 "m",
                 true,
                 {QString::fromUtf8("<m n=\"\xC3\xA9\">Pok\xC3\xA9mon \xE3\x83\x9D"),
                  QString::fromUtf8("<m n=\"2\">\xF0\x9F\x8E\xAE")}}),
    test::CaseName());

// In plain mode only the exact "<name>" opens a node, and its text runs to the next "</name>". The
// next node is looked for only after that closing tag, so an inner "<b>" is content and the stray
// "</b>" after it is passed over. A node with no closing tag after it is empty.
INSTANTIATE_TEST_SUITE_P(
    Plain, TLibXML2ScanCases,
    ::testing::Values(ScanCase{"LastClosingTagMissing", "<b>one</b><b>two", "b", false, {"one", ""}},
                      ScanCase{"EmptyElement", "<b></b>", "b", false, {""}},
                      ScanCase{"OpeningTagAtTheVeryEnd", "x<b>", "b", false, {""}},
                      ScanCase{"NestingIsNotFollowed", "<b>1<b>2</b>3</b><b>4</b>", "b", false, {"1<b>2", "4"}},
                      ScanCase{"OnlyTheExactTagCounts", "<b x=\"1\">a</b><B>c</B><b >d</b>", "b", false, {}},
                      ScanCase{"ContentSpansLines",
                               "<Settings>\r\n    <a>1</a>\r\n</Settings>\r\n",
                               "Settings",
                               false,
                               {"\r\n    <a>1</a>\r\n"}}),
    test::CaseName());

// WNew empties the data. A scan of empty data fails in both modes and leaves no nodes, yet the
// text loaded earlier stays in NodeData.
TEST(TLibXML2Scan, EmptyDataFindsNothingAndKeepsTheLoadedNode)
{
    TLibXML2 doc = Document(QStringLiteral("<b>kept</b>"));
    doc.SetMainNode(QStringLiteral("b"), false);
    ASSERT_TRUE(doc.LoadNode(1));

    doc.WNew();
    EXPECT_FALSE(doc.SetMainNode(QStringLiteral("b"), true));
    EXPECT_FALSE(doc.SetMainNode(QStringLiteral("b"), false));
    EXPECT_EQ(doc.Nodes(), 0u);
    EXPECT_FALSE(doc.LoadNode(1));
    EXPECT_EQ(doc.NodeData(), QStringLiteral("kept"));
}

TEST(TLibXML2Scan, NodeNumbersOutOfRangeLoadNothing)
{
    TLibXML2 doc = Document(QStringLiteral("<b>one</b><b>two</b>"));
    doc.SetMainNode(QStringLiteral("b"), false);
    ASSERT_EQ(doc.Nodes(), 2u);
    ASSERT_TRUE(doc.LoadNode(2));

    // 0, one past Nodes() and the largest quint32 all lie outside 1..Nodes(). LoadNode refuses
    // each of them without touching the loaded text, and GetNodeData gives a null QString.
    for (const quint32 itm : {0u, 3u, 0xFFFFFFFFu}) {
        EXPECT_FALSE(doc.LoadNode(itm)) << itm;
        EXPECT_EQ(doc.NodeData(), QStringLiteral("two")) << itm;
        EXPECT_EQ(doc.GetNodeData(itm), QString()) << itm;
    }
}

// NodeData holds its own text: neither a scan that finds nothing nor new data replaces it, only a
// later LoadNode.
TEST(TLibXML2Scan, LoadedNodeOutlivesNewScansAndNewData)
{
    TLibXML2 doc = Document(QStringLiteral("<b>one</b>"));
    doc.SetMainNode(QStringLiteral("b"), false);
    ASSERT_TRUE(doc.LoadNode(1));

    doc.SetMainNode(QStringLiteral("missing"), true);
    EXPECT_EQ(doc.Nodes(), 0u);
    doc.SetData("<c>other</c>");
    doc.SetMainNode(QStringLiteral("c"), false);
    EXPECT_EQ(doc.NodeData(), QStringLiteral("one"));
    ASSERT_TRUE(doc.LoadNode(1));
    EXPECT_EQ(doc.NodeData(), QStringLiteral("other"));
}

TEST(TLibXML2Scan, PositionsOfAnEarlierScanStayInsideChangedData)
{
    TLibXML2 doc = Document(QStringLiteral("<a x=\"1\">one</a><a x=\"2\">two</a>"));
    doc.SetMainNode(QStringLiteral("a"), true);
    ASSERT_EQ(doc.Nodes(), 2u);

    // The positions still describe the old text: a node is cut at the end of the new one.
    doc.SetData("<a x=\"9\">ni");
    EXPECT_EQ(doc.GetNodeData(1), QStringLiteral("<a x=\"9\">ni"));
    EXPECT_EQ(doc.GetNodeData(2), QString());
    // Node 2 began beyond the end of the new data, so it already read as empty. With the data
    // emptied, node 1 is still within the old scan's range, so LoadNode succeeds but loads empty
    // text.
    doc.WNew();
    EXPECT_EQ(doc.GetNodeData(1), QString());
    EXPECT_TRUE(doc.LoadNode(1));
    EXPECT_EQ(doc.NodeData(), QString());
}

TEST(TLibXML2Scan, ManyNodesAreNumberedInDocumentOrder)
{
    QString data;
    for (int i = 1; i <= 1000; ++i)
        data += QStringLiteral("<machine name=\"m%1\"><year>%1</year></machine>\r\n").arg(i);
    TLibXML2 doc = Document(data);
    ASSERT_TRUE(doc.SetMainNode(QStringLiteral("machine"), true));
    ASSERT_EQ(doc.Nodes(), 1000u);
    for (quint32 k = 1; k <= doc.Nodes(); ++k) {
        ASSERT_TRUE(doc.LoadNode(k));
        // GetSubItem gives the name attribute of the machine tag in the loaded node. Node k must
        // be "mk", which shows the numbering follows document order.
        ASSERT_EQ(doc.GetSubItem(QStringLiteral("machine"), QStringLiteral("name")), QStringLiteral("m%1").arg(k));
        ASSERT_EQ(doc.GetItemInt(QStringLiteral("year")), static_cast<qint32>(k));
    }
}

} // namespace
} // namespace quarvel
