/*
 * Covers how TLibXML2 builds and takes in its data. The W methods append lines ended by CR LF to
 * Data() without any escaping, and what they write reads back through SetMainNode, LoadNode and
 * GetItem. AssignTS, AssignLines and LoadFromFile fill the data with CR LF line ends. A missing
 * file gives empty data, while a file that cannot be opened or is too large raises QuarvelError.
 * Writing and loading a file leave the scan results and the loaded node as they were.
 */
#include "markup/TLibXML2.h"
#include "support/NamedCases.h"

#include "base/QuarvelError.h"
#include "support/TestFiles.h"
#include "text/StringList.h"
#include "text/TextLines.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <functional>
#include <new>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace quarvel {
namespace {

using test::PrintTo;

// write calls one W method on the document; line holds the exact bytes it must append.
struct WriteCase {
    const char* name;
    std::function<void(TLibXML2&)> write;
    QByteArray line; // UTF-8, with its CR LF
};

class TLibXML2Writer : public ::testing::TestWithParam<WriteCase> { };

TEST_P(TLibXML2Writer, AppendsOneLine)
{
    TLibXML2 doc;
    // The data already present stays in front, which shows the W methods only append.
    doc.SetData("<A>\r\n");
    GetParam().write(doc);
    EXPECT_EQ(doc.Data(), "<A>\r\n" + GetParam().line);
}

// A child line is indented by four spaces, and a comment follows the opening tag after " // ".
// Values go in byte for byte, quotes, ampersands, brackets and CR LF included. Integers come out
// in plain decimal without grouping. The lowest one is written as -2147483647 - 1 because the
// literal 2147483648 does not fit an int.
INSTANTIATE_TEST_SUITE_P(
    Lines, TLibXML2Writer,
    ::testing::Values(
        WriteCase{"OpenNode", [](TLibXML2& d) { d.WOpenNode(QStringLiteral("A"), QString()); }, "<A>\r\n"},
        WriteCase{"OpenNodeWithComment", [](TLibXML2& d) { d.WOpenNode(QStringLiteral("A"), QStringLiteral("note")); },
                  "<A> // note\r\n"},
        WriteCase{"Child", [](TLibXML2& d) { d.WAddChild(QStringLiteral("b"), QStringLiteral("x")); },
                  "    <b>x</b>\r\n"},
        WriteCase{"EmptyChild", [](TLibXML2& d) { d.WAddChild(QStringLiteral("e"), QString()); }, "    <e></e>\r\n"},
        WriteCase{"NothingIsEscaped",
                  [](TLibXML2& d) { d.WAddChild(QStringLiteral("v"), QStringLiteral("a&<\"b\">\r\nc</d>")); },
                  "    <v>a&<\"b\">\r\nc</d></v>\r\n"},
        WriteCase{"NonAsciiChild",
                  [](TLibXML2& d) { d.WAddChild(QStringLiteral("v"), QString::fromUtf8("C:\\Rom\xC3\xA9s")); },
                  "    <v>C:\\Rom\xC3\xA9s</v>\r\n"},
        WriteCase{"NegativeInteger", [](TLibXML2& d) { d.WAddChildInt(QStringLiteral("n"), -5); }, "    <n>-5</n>\r\n"},
        WriteCase{"LowestInteger", [](TLibXML2& d) { d.WAddChildInt(QStringLiteral("n"), -2147483647 - 1); },
                  "    <n>-2147483648</n>\r\n"},
        WriteCase{"LargeIntegerWithoutGrouping", [](TLibXML2& d) { d.WAddChildInt(QStringLiteral("n"), 1234567); },
                  "    <n>1234567</n>\r\n"},
        WriteCase{"CloseNode", [](TLibXML2& d) { d.WCloseNode(QStringLiteral("A")); }, "</A>\r\n"},
        WriteCase{"DataUnchanged", [](TLibXML2& d) { d.WAddData(QStringLiteral(" <x y='1'> & ")); },
                  " <x y='1'> & \r\n"},
        WriteCase{"EmptyData", [](TLibXML2& d) { d.WAddData(QString()); }, "\r\n"}),
    test::CaseName());

TEST(TLibXML2Write, DocumentReadsBack)
{
    TLibXML2 doc;
    doc.SetData("old");
    // WNew drops "old", so the document consists only of the four lines written below.
    doc.WNew();
    doc.WOpenNode(QStringLiteral("A"), QString());
    doc.WAddChild(QStringLiteral("b"), QStringLiteral("x"));
    doc.WAddChildInt(QStringLiteral("n"), -5);
    doc.WCloseNode(QStringLiteral("A"));
    EXPECT_EQ(doc.Data(), "<A>\r\n    <b>x</b>\r\n    <n>-5</n>\r\n</A>\r\n");

    // Plain mode takes the text between "<A>" and "</A>", and GetItem and GetItemInt read the
    // children from that text.
    doc.SetMainNode(QStringLiteral("A"), false);
    ASSERT_EQ(doc.Nodes(), 1u);
    ASSERT_TRUE(doc.LoadNode(1));
    EXPECT_EQ(doc.GetItem(QStringLiteral("b")), QStringLiteral("x"));
    EXPECT_EQ(doc.GetItemInt(QStringLiteral("n")), -5);
}

TEST(TLibXML2Write, CommentFollowsTheOpeningTagInsideTheNode)
{
    TLibXML2 doc;
    doc.WOpenNode(QStringLiteral("A"), QStringLiteral("note"));
    doc.WAddChild(QStringLiteral("b"), QStringLiteral("x"));
    doc.WCloseNode(QStringLiteral("A"));
    doc.SetMainNode(QStringLiteral("A"), false);
    ASSERT_EQ(doc.Nodes(), 1u);
    ASSERT_TRUE(doc.LoadNode(1));
    // The comment stands after "<A>" on the same line, so it is the first thing in the node's
    // text.
    EXPECT_TRUE(doc.NodeData().startsWith(QStringLiteral(" // note\r\n")));
    EXPECT_EQ(doc.GetItem(QStringLiteral("b")), QStringLiteral("x"));
}

// value is written as the child v; readBack is what GetItem must return for it.
struct ReadBackCase {
    const char* name;
    QString value;
    QString readBack;
};

class TLibXML2ReadBack : public ::testing::TestWithParam<ReadBackCase> { };

// GetItem stops at "</c>" even though that tag names another element, so "a</c>" comes back as
// "a". An unescaped "&", "<c>" and quotes pass through unchanged.
TEST_P(TLibXML2ReadBack, ValueWrittenIsReadAsFarAsTheNextClosingTag)
{
    TLibXML2 doc;
    doc.WOpenNode(QStringLiteral("Settings"), QString());
    doc.WAddChild(QStringLiteral("v"), GetParam().value);
    doc.WCloseNode(QStringLiteral("Settings"));
    doc.SetMainNode(QStringLiteral("Settings"), false);
    ASSERT_TRUE(doc.LoadNode(1));
    EXPECT_EQ(doc.GetItem(QStringLiteral("v")), GetParam().readBack);
}

INSTANTIATE_TEST_SUITE_P(Values, TLibXML2ReadBack,
                         ::testing::Values(ReadBackCase{"Plain", "x", "x"}, ReadBackCase{"Empty", "", ""},
                                           ReadBackCase{"ClosingTagInside", "a</c>", "a"},
                                           ReadBackCase{"AmpersandAndBracket", "a & b <c> \"d\"", "a & b <c> \"d\""},
                                           ReadBackCase{"Path", QString::fromUtf8("/home/\xC3\xA9l\xC3\xA8ve/roms/"),
                                                        QString::fromUtf8("/home/\xC3\xA9l\xC3\xA8ve/roms/")}),
                         test::CaseName());

TEST(TLibXML2Write, TagWrittenInsideAnEarlierValueIsFoundFirst)
{
    TLibXML2 doc;
    doc.WOpenNode(QStringLiteral("A"), QString());
    // The value of a contains "<b>", which comes before the real b child. GetItem takes the first
    // "<b>" in the node and so returns "z".
    doc.WAddChild(QStringLiteral("a"), QStringLiteral("<b>z"));
    doc.WAddChild(QStringLiteral("b"), QStringLiteral("y"));
    doc.WCloseNode(QStringLiteral("A"));
    doc.SetMainNode(QStringLiteral("A"), false);
    ASSERT_TRUE(doc.LoadNode(1));
    EXPECT_EQ(doc.GetItem(QStringLiteral("b")), QStringLiteral("z"));
}

TEST(TLibXML2Write, WritingLeavesTheScanAlone)
{
    TLibXML2 doc;
    doc.SetData("<b>one</b><b>two</b>");
    doc.SetMainNode(QStringLiteral("b"), false);
    ASSERT_TRUE(doc.LoadNode(2));
    // WNew and WAddData change only the data: the two nodes of the earlier scan and the loaded
    // "two" remain.
    doc.WNew();
    doc.WAddData(QStringLiteral("<b>three</b>"));
    EXPECT_EQ(doc.Nodes(), 2u);
    EXPECT_EQ(doc.NodeData(), QStringLiteral("two"));
}

TEST(TLibXML2Sources, StringListBecomesItsLinesEachEndedByCrLf)
{
    StringList list;
    list.Add(QStringLiteral("<a>"));
    list.Add(QString());
    list.Add(QString::fromUtf8("\xC3\xA9"));
    TLibXML2 doc;
    // Each string becomes one line ended by CR LF, and an empty string becomes an empty line.
    // DataText gives the same bytes decoded as UTF-8.
    doc.AssignTS(list);
    EXPECT_EQ(doc.Data(), "<a>\r\n\r\n\xC3\xA9\r\n");
    EXPECT_EQ(doc.DataText(), QString::fromUtf8("<a>\r\n\r\n\xC3\xA9\r\n"));

    // An empty list yields empty data, not a lone CR LF.
    doc.AssignTS(StringList());
    EXPECT_TRUE(doc.Data().isEmpty());
}

TEST(TLibXML2Sources, LinesAreSharedNotCopied)
{
    TextLines lines;
    lines.SetText(QStringLiteral("<machine name=\"a\">\n</machine>"));
    TLibXML2 doc;
    doc.AssignLines(lines);
    // Equal pointers mean the document holds the very buffer of lines. That buffer already has CR
    // LF line ends, after the last line too.
    EXPECT_EQ(doc.Data().constData(), lines.Text().constData());
    EXPECT_EQ(doc.Data(), "<machine name=\"a\">\r\n</machine>\r\n");
}

class TLibXML2File : public ::testing::Test {
protected:
    QString Write(const QString& name, const QByteArray& bytes)
    {
        // Files go into the temporary folder, which is removed together with the fixture.
        const QString path = folder_.filePath(name);
        test::WriteFile(path, bytes);
        return path;
    }

    QTemporaryDir folder_;
};

TEST_F(TLibXML2File, LinesEndWithCrLfTheLastOneToo)
{
    TLibXML2 doc;
    // In the file a lone LF ends each line; once loaded, every line ends in CR LF, the last one
    // included. An empty file stays empty.
    doc.LoadFromFile(Write(QStringLiteral("a.xml"), "a\n\nb"));
    EXPECT_EQ(doc.Data(), "a\r\n\r\nb\r\n");

    doc.LoadFromFile(Write(QStringLiteral("empty.xml"), ""));
    EXPECT_TRUE(doc.Data().isEmpty());
}

TEST_F(TLibXML2File, ConstructorLoadsANamedFile)
{
    const TLibXML2 doc(Write(QStringLiteral("s.xml"), "<Settings>\r\n    <a>1</a>\r\n</Settings>"));
    EXPECT_EQ(doc.Data(), "<Settings>\r\n    <a>1</a>\r\n</Settings>\r\n");
}

TEST_F(TLibXML2File, NonAsciiTextReadsBack)
{
    TLibXML2 doc;
    doc.LoadFromFile(Write(QStringLiteral("u.xml"), "<m name=\"\xC3\xA9\">\n<d>Pok\xC3\xA9mon</d>\n</m>\n"));
    ASSERT_TRUE(doc.SetMainNode(QStringLiteral("m"), true));
    ASSERT_TRUE(doc.LoadNode(1));
    EXPECT_EQ(doc.GetSubItem(QStringLiteral("m"), QStringLiteral("name")), QString::fromUtf8("\xC3\xA9"));
    EXPECT_EQ(doc.GetItemCase(QStringLiteral("d")), QString::fromUtf8("Pok\xC3\xA9mon"));
}

TEST_F(TLibXML2File, MissingFileOrFolderGivesEmptyDataWithoutError)
{
    // A missing file, a missing folder, a folder in place of a file and an empty path all end
    // without an exception. Each of them replaces the old data with nothing.
    const QStringList paths = {folder_.filePath(QStringLiteral("missing.xml")),
                               folder_.filePath(QStringLiteral("nofolder/a.xml")), folder_.path(), QString()};
    for (const QString& path : paths) {
        TLibXML2 doc;
        doc.SetData("old");
        doc.LoadFromFile(path);
        EXPECT_TRUE(doc.Data().isEmpty()) << path.toStdString();
    }
}

TEST_F(TLibXML2File, BareFileNameIsNotLookedForInTheWorkingFolder)
{
    Write(QStringLiteral("bare.xml"), "<a>1</a>");
    const QString previous = QDir::currentPath();
    // The file lies in the working folder, so an empty result shows that no search is made there.
    ASSERT_TRUE(QDir::setCurrent(folder_.path()));
    TLibXML2 doc;
    doc.LoadFromFile(QStringLiteral("bare.xml"));
    // The working folder is restored before the check, so that later tests do not run inside the
    // temporary folder after it is removed.
    QDir::setCurrent(previous);
    EXPECT_TRUE(doc.Data().isEmpty());
}

TEST_F(TLibXML2File, LoadingKeepsTheScanAndTheLoadedNode)
{
    TLibXML2 doc;
    doc.SetData("<b>one</b>");
    doc.SetMainNode(QStringLiteral("b"), false);
    ASSERT_TRUE(doc.LoadNode(1));
    doc.LoadFromFile(Write(QStringLiteral("other.xml"), "<c>x</c>"));
    // Loading a file replaces only the data: the node count of the earlier scan and the loaded
    // "one" remain.
    EXPECT_EQ(doc.Nodes(), 1u);
    EXPECT_EQ(doc.NodeData(), QStringLiteral("one"));
}

TEST_F(TLibXML2File, FileThatCannotBeOpenedRaisesTheOpenErrorAndEmptiesData)
{
    // A socket is an existing entry that is not a folder, yet no one can open it as a file.
    const QString path = folder_.filePath(QStringLiteral("socket.xml"));
    const int socketHandle = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(socketHandle, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray nativePath = QFile::encodeName(path);
    // The path must be shorter than sun_path, so that the zero-initialised address keeps a
    // terminating NUL.
    ASSERT_LT(nativePath.size(), qsizetype(sizeof(address.sun_path)));
    std::memcpy(address.sun_path, nativePath.constData(), static_cast<size_t>(nativePath.size()));
    ASSERT_EQ(::bind(socketHandle, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);

    TLibXML2 doc;
    doc.SetData("old");
    try {
        doc.LoadFromFile(path);
        ADD_FAILURE() << "no error";
    } catch (const QuarvelError& error) {
        // The message must start with the quoted path; what follows it is not pinned.
        EXPECT_TRUE(error.Message().startsWith(QStringLiteral("Cannot open file \"%1\". ").arg(path)))
            << error.Message().toStdString();
    }
    ::close(socketHandle);
    // The old data is gone even though loading raised an error.
    EXPECT_TRUE(doc.Data().isEmpty());
}

TEST_F(TLibXML2File, FileOfFourGibibytesIsRefused)
{
    const QString path = folder_.filePath(QStringLiteral("huge.xml"));
    QFile huge(path);
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.resize(qint64(1) << 32)); // sparse: takes neither disk nor memory
    huge.close();
    TLibXML2 doc;
    doc.SetData("old");
    // A file of 1 << 32 bytes is refused with QuarvelError, and the old data is emptied, as with a
    // missing file.
    EXPECT_THROW(doc.LoadFromFile(path), QuarvelError);
    EXPECT_TRUE(doc.Data().isEmpty());
}

TEST(TLibXML2Sources, DocumentOfFourGibibytesIsRefusedAndTheTextKept)
{
    // Untouched pages of an uninitialised buffer cost no memory on systems that commit lazily.
    QByteArray huge;
    try {
        // Exactly MaxDocumentBytes bytes. Creating it may fail where address space is short, and
        // the test is then skipped.
        huge = QByteArray(TextLines::MaxDocumentBytes, Qt::Uninitialized);
    } catch (const std::bad_alloc&) {
        GTEST_SKIP() << "cannot reserve 4 GiB of address space";
    }
    TLibXML2 doc;
    doc.SetData("kept");
    // Unlike LoadFromFile, a refused SetData keeps the previous data.
    EXPECT_THROW(doc.SetData(huge), QuarvelError);
    EXPECT_EQ(doc.Data(), "kept");

    huge.truncate(TextLines::MaxDocumentBytes - 3);
    doc.SetData(huge);
    // "x" with its CR LF adds three bytes, which would bring the data to exactly MaxDocumentBytes.
    // That is refused, and the data stays three bytes short of the limit.
    EXPECT_THROW(doc.WAddData(QStringLiteral("x")), QuarvelError);
    EXPECT_EQ(doc.Data().size(), TextLines::MaxDocumentBytes - 3);
}

} // namespace
} // namespace quarvel
