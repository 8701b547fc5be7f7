// Drives TLibXML2 with arbitrary documents and names and compares every answer with a
// slow model that follows the scanning and reading rules step by step on plain strings,
// with folded copies and 1-based positions. Any difference, or any read outside the
// document, aborts.
//
// Input: one flag byte, then the element name, the item name, the attribute name and an
// extra text, each ended by a NUL byte; everything after the fourth NUL is the document.
#include "FuzzCheck.h"
#include "markup/ElementScan.h"
#include "markup/TLibXML2.h"
#include "text/IntegerText.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

namespace {

// Only ASCII A to Z fold. Bytes from 0x80 up, as in multi-byte UTF-8, are left as they are, so the
// length never changes.
std::string Fold(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Find x in y from p: a 1-based position, 0 for none.
std::int64_t FindFrom(const std::string& x, const std::string& y, std::int64_t p)
{
    if (x.empty() || y.empty() || p < 1 || p - 1 + std::int64_t(x.size()) > std::int64_t(y.size()))
        return 0;
    const size_t at = y.find(x, size_t(p - 1));
    return at == std::string::npos ? 0 : std::int64_t(at) + 1;
}

// The characters of s from a to b, 1-based, both included.
std::string Chars(const std::string& s, std::int64_t a, std::int64_t b)
{
    // The end is clamped to the text, so Chars("hello", 2, 10) gives "ello". A start past the
    // clamped end gives nothing.
    b = std::min<std::int64_t>(b, std::int64_t(s.size()));
    if (a < 1 || b < a)
        return {};
    return s.substr(size_t(a - 1), size_t(b - a + 1));
}

// Uses ASCII-folded copies, and an empty side never matches.
bool ContainsText(const std::string& sub, const std::string& s)
{
    return !sub.empty() && !s.empty() && Fold(s).find(Fold(sub)) != std::string::npos;
}

// The search is exact in letter case. When the marker is absent, the string is left unchanged.
void DeleteThrough(std::string& s, const std::string& marker)
{
    const size_t at = s.find(marker);
    if (at != std::string::npos)
        s.erase(0, at + marker.size());
}

// An absent marker gives an empty string, not the whole one.
std::string CopyBefore(const std::string& s, const std::string& marker)
{
    const size_t at = s.find(marker);
    return at == std::string::npos ? std::string() : s.substr(0, at);
}

QString Text(const std::string& utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

// Only the first "<![CDATA[" is removed, then the first "]]>" left. For example,
// "<![CDATA[a]]>b]]>" becomes "ab]]>".
QString WithoutMarkers(QString text)
{
    for (const QString& marker : {QStringLiteral("<![CDATA["), QStringLiteral("]]>")}) {
        const qsizetype at = text.indexOf(marker);
        if (at >= 0)
            text.remove(at, marker.size());
    }
    return text;
}

// Node positions are 1-based into data, and each node's start and end share one index. nodeData
// holds the text of the node loaded last and is kept across scans, as the object keeps its own.
struct Model {
    std::string data;
    std::vector<std::uint32_t> starts;
    std::vector<std::uint32_t> ends;
    std::uint32_t nodes = 0;
    std::string nodeData;

    // The node count is reset first. For empty data, though, the old starts and ends are kept
    // while the count is 0.
    bool SetMainNode(const std::string& it, bool extended)
    {
        nodes = 0;
        if (data.empty())
            return false;
        const std::string entry = "<" + it + (extended ? " " : ">");
        const std::string exit = "</" + it + ">";
        starts.clear();
        ends.clear();
        std::int64_t p = FindFrom(entry, data, 1);
        if (p == 0)
            return false;
        // The plain form starts each node just after "<it>" and ends it just before "</it>". The
        // next search starts one character before that closing tag. For example, "<a>x</a><a>y"
        // gives nodes (4, 4) and (12, 0xFFFFFFFF); an unclosed node ends the loop.
        if (!extended) {
            const auto length = std::int64_t(entry.size());
            for (;;) {
                ++nodes;
                starts.push_back(std::uint32_t(p + length));
                const std::int64_t q = FindFrom(exit, data, p + length);
                if (q == 0) {
                    ends.push_back(0xFFFFFFFFu);
                    break;
                }
                ends.push_back(std::uint32_t(q - 1));
                p = FindFrom(entry, data, q - 1);
                if (p == 0)
                    break;
            }
            return true;
        }
        // The extended form starts each node at the "<" of "<it " and finds every occurrence, even
        // overlapping ones. With no closing tag, each node runs up to the next start and the last
        // one to the end of the data.
        for (; p != 0; p = FindFrom(entry, data, p + 1))
            starts.push_back(std::uint32_t(p));
        nodes = std::uint32_t(starts.size());
        ends.assign(nodes, 0);
        std::int64_t q = FindFrom(exit, data, 1);
        if (q == 0) {
            for (std::uint32_t k = 0; k + 1 < nodes; ++k)
                ends[k] = starts[k + 1] - 1;
            ends[nodes - 1] = std::uint32_t(data.size());
            return true;
        }
        // Closing tags are handed out in order. A tag that does not lie after the current start is
        // overwritten by the next one. Starts left without a tag keep an end of 0.
        std::uint32_t cursor = 0;
        for (; q != 0; q = FindFrom(exit, data, q + 1)) {
            if (cursor == nodes)
                break;
            ends[cursor] = std::uint32_t(q - 1);
            if (ends[cursor] > starts[cursor])
                ++cursor;
        }
        return true;
    }

    std::string GetNodeData(std::uint32_t node) const
    {
        const std::uint32_t start = starts[node - 1];
        // The difference is taken in 32 bits and then read as signed. An end of 0xFFFFFFFF with
        // start 12 gives 0xFFFFFFF4, which is -12, so unclosed, unmatched or inverted nodes read
        // as empty. Chars clamps to the current data, which may be shorter than the scanned text.
        const auto length = static_cast<std::int32_t>(ends[node - 1] - start + 1);
        if (length <= 0)
            return {};
        return Chars(data, start, std::int64_t(start) + length - 1);
    }

    // The search runs on a folded copy, but the text is cut from the original at the same
    // positions; ASCII folding keeps the length. The item runs to the first "</" from the tag on,
    // whichever element it closes. For example, with "<b>7</b>" the cut gives "<b>7", and dropping
    // the tag leaves "7".
    bool FindItem(const std::string& tag, bool ignoreCase, std::string& item) const
    {
        item.clear();
        if (data.empty())
            return false;
        const std::string node = ignoreCase ? Fold(nodeData) : nodeData;
        const std::int64_t o = FindFrom(ignoreCase ? Fold(tag) : tag, node, 1);
        if (o == 0)
            return false;
        const std::int64_t c = FindFrom("</", node, o);
        if (c == 0)
            return false;
        item = Chars(nodeData, o, c - 1);
        // An item name starting with "/" makes the tag itself start with "</". The cut is then
        // empty, and the min keeps the erase within it.
        item.erase(0, std::min(item.size(), tag.size()));
        return true;
    }

    QString GetItem(const std::string& it, bool ignoreCase) const
    {
        std::string item;
        if (!FindItem("<" + it + ">", ignoreCase, item))
            return {};
        return WithoutMarkers(Text(item));
    }

    // The presence test ignores case, but the cuts are exact. For example, with `<e k="v">`,
    // element "e" and attribute "k", the steps leave ` k="v"`, then `v"`, then "v".
    QString GetSubItem(const std::string& it, const std::string& sub) const
    {
        std::string s = nodeData;
        if (!ContainsText("<" + it + " ", s))
            return {};
        DeleteThrough(s, "<" + it);
        s = CopyBefore(s, ">");
        const std::string marker = " " + sub + "=\"";
        if (!ContainsText(marker, s))
            return {};
        DeleteThrough(s, marker);
        return Text(CopyBefore(s, "\""));
    }
};

// A name as the object sees it: bytes that went through a QString.
struct Name {
    explicit Name(const std::string& bytes)
        : text(Text(bytes))
        , utf8(text.toUtf8().toStdString())
    {
    }

    QString text;
    std::string utf8;
};

struct Names {
    Name element;
    Name item;
    Name attribute;
};

// A field ends at a NUL or at the end of the input. A missing NUL leaves every later field, and
// the document, empty.
std::string Field(const std::uint8_t*& at, const std::uint8_t* end)
{
    const std::uint8_t* stop = at;
    while (stop < end && *stop != 0)
        ++stop;
    std::string field(reinterpret_cast<const char*>(at), size_t(stop - at));
    at = stop < end ? stop + 1 : end;
    return field;
}

// The loaded bytes must occur within the current data; empty text passes.
bool IsInsideData(const quarvel::TLibXML2& doc)
{
    return doc.NodeDataBytes().isEmpty() || doc.Data().contains(doc.NodeDataBytes());
}

// GetItem ignores case and GetItemCase does not. The integer read uses the case-free item, with 0
// when it does not parse.
void CompareReads(const quarvel::TLibXML2& doc, const Model& model, const Names& n)
{
    CHECK(doc.NodeDataBytes().toStdString() == model.nodeData);
    const QString item = model.GetItem(n.item.utf8, true);
    CHECK(doc.GetItem(n.item.text) == item);
    CHECK(doc.GetItemCase(n.item.text) == model.GetItem(n.item.utf8, false));
    CHECK(doc.GetItemInt(n.item.text) == quarvel::ParseInteger(item).value_or(0));
    CHECK(doc.GetSubItem(n.element.text, n.attribute.text) == model.GetSubItem(n.element.utf8, n.attribute.utf8));
    CHECK(doc.GetSubItem(n.item.text, n.attribute.text) == model.GetSubItem(n.item.utf8, n.attribute.utf8));
}

// Every node text, loaded or not, must be the model's, taken from the current text.
void CompareNodes(quarvel::TLibXML2& doc, Model& model, const Names& n)
{
    CHECK(doc.Nodes() == model.nodes);
    for (const std::uint32_t outside : {0u, model.nodes + 1, 0xFFFFFFFFu}) {
        if (outside >= 1 && outside <= model.nodes)
            continue;
        CHECK(doc.GetNodeData(outside).isEmpty());
        CHECK(!doc.LoadNode(outside));
        CHECK(doc.NodeDataBytes().toStdString() == model.nodeData);
    }
    // Each node's text must match before it is loaded. After it loads, the model follows it and
    // every read is compared against it.
    for (std::uint32_t k = 1; k <= model.nodes; ++k) {
        const std::string expected = model.GetNodeData(k);
        CHECK(doc.GetNodeData(k) == Text(expected));
        CHECK(doc.LoadNode(k));
        model.nodeData = expected;
        CHECK(IsInsideData(doc));
        CompareReads(doc, model, n);
    }
}

// The scan of the document in pieces must find the nodes of the scan of the whole, and each node
// read from a piece of its own that runs up to the next node must give the own text it has in
// the whole document.
void ComparePieces(const std::string& document, const Names& n, std::size_t pieceBytes)
{
    const QByteArrayView whole(document.data(), qsizetype(document.size()));
    const QByteArray element = n.element.text.toUtf8();
    quarvel::ElementScan once(element);
    once.Feed(whole);
    once.Finish();
    quarvel::ElementScan pieces(element);
    for (std::size_t at = 0; at < document.size(); at += pieceBytes)
        pieces.Feed(whole.sliced(qsizetype(at), qsizetype(std::min(pieceBytes, document.size() - at))));
    pieces.Finish();
    CHECK(pieces.Starts() == once.Starts());
    CHECK(pieces.Ends() == once.Ends());

    quarvel::TLibXML2 doc;
    doc.SetData(whole.toByteArray());
    doc.SetMainNode(n.element.text, true);
    const std::vector<quint32>& starts = once.Starts();
    for (std::size_t k = 0; k < starts.size(); ++k) {
        const qsizetype from = qsizetype(starts[k]) - 1;
        // The last node's piece runs to the end of the document.
        const qsizetype limit = k + 1 < starts.size() ? qsizetype(starts[k + 1]) - 1 : whole.size();
        quarvel::TLibXML2 piece;
        piece.AssignPiece(whole.sliced(from, limit - from), starts[k], std::span(starts).subspan(k, 1),
                          std::span(once.Ends()).subspan(k, 1));
        CHECK(piece.OwnTextOf(1) == doc.OwnTextOf(quint32(k + 1)));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, size_t size)
{
    // Without a byte there is no flag to read.
    if (size == 0)
        return 0;
    const std::uint8_t flags = bytes[0];
    const std::uint8_t* at = bytes + 1;
    const std::uint8_t* end = bytes + size;
    const std::string element = Field(at, end);
    const std::string item = Field(at, end);
    const std::string attribute = Field(at, end);
    const Names n{Name(element), Name(item), Name(attribute)};
    const std::string extraBytes = Field(at, end);
    const Name extra(extraBytes);
    const std::string document(reinterpret_cast<const char*>(at), size_t(end - at));

    quarvel::TLibXML2 doc;
    Model model;
    doc.SetData(QByteArray(document.data(), qsizetype(document.size())));
    model.data = document;

    // Bit 0 decides which mode runs first. The second scan runs on the same object, so nothing
    // left from the first may change its answers.
    for (const bool extended : {(flags & 1) != 0, (flags & 1) == 0}) {
        CHECK(doc.SetMainNode(n.element.text, extended) == model.SetMainNode(n.element.utf8, extended));
        CompareNodes(doc, model, n);
    }
    // Bits 3 to 7 give a piece size from 1 to 32.
    if (!n.element.text.isEmpty())
        ComparePieces(document, n, std::size_t(flags >> 3) + 1);

    // Bit 1 swaps in the extra text while keeping the node positions, so node reads take the old
    // positions from the new text.
    if (flags & 2) {
        // Positions of the last scan now describe an older text; reads must stay inside the new one.
        doc.SetData(QByteArray(extraBytes.data(), qsizetype(extraBytes.size())));
        model.data = extraBytes;
        CompareReads(doc, model, n);
        for (std::uint32_t k = 1; k <= model.nodes; ++k) {
            const std::string stale = model.GetNodeData(k);
            CHECK(doc.GetNodeData(k) == Text(stale));
            CHECK(doc.LoadNode(k));
            model.nodeData = stale;
            CHECK(IsInsideData(doc));
            CompareReads(doc, model, n);
        }
    }

    // Bit 2 tests writing. The number takes the flag byte as its top 8 bits and the low 24 bits of
    // the size, so flag bytes from 0x80 give a negative number.
    if (flags & 4) {
        const auto number = static_cast<qint32>(std::uint32_t(flags) << 24 | std::uint32_t(size & 0xFFFFFF));
        doc.WNew();
        doc.WOpenNode(n.element.text, n.item.text);
        doc.WAddChild(n.item.text, n.attribute.text);
        doc.WAddChildInt(n.attribute.text, number);
        doc.WCloseNode(n.element.text);
        doc.WAddData(extra.text);
        const std::string& e = n.element.utf8;
        const std::string& i = n.item.utf8;
        const std::string& a = n.attribute.utf8;
        // The expected text has a " // item" note only when the item name is not empty, four-space
        // indents and CR LF after every line, the extra text included. The result is then scanned
        // again in both modes.
        model.data = "<" + e + ">" + (i.empty() ? std::string() : " // " + i) + "\r\n" + //
                     "    <" + i + ">" + a + "</" + i + ">\r\n" + //
                     "    <" + a + ">" + std::to_string(number) + "</" + a + ">\r\n" + //
                     "</" + e + ">\r\n" + extra.utf8 + "\r\n";
        CHECK(doc.Data().toStdString() == model.data);
        for (const bool extended : {false, true}) {
            CHECK(doc.SetMainNode(n.element.text, extended) == model.SetMainNode(n.element.utf8, extended));
            CompareNodes(doc, model, n);
        }
    }
    return 0;
}
