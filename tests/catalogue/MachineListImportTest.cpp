/*
 * Tests MachineListImport, which reads an XML machine list into a rom table and machine knowledge,
 * assigns categories from a CategoryTable and reports through log, progress and pump sinks. Text
 * reaches it three ways: TextLines set from a string, ListText loaded from a file, or ParseFile
 * reading a file in pieces of a given size. The tests require all three to give the same records
 * and knowledge. Other tests cover deep nesting, oversized fields, entity decoding, old element
 * names, progress cadence, replacement on a second import, and files cut short or rewritten by
 * another thread while read.
 */
#include "catalogue/MachineListImport.h"
#include "base/QuarvelError.h"
#include "catalogue/CategoryTable.h"
#include "catalogue/MachineKnowledge.h"
#include "markup/TLibXML2.h"
#include "reporting/EventPump.h"
#include "reporting/ProgressSink.h"
#include "support/MachineNames.h"
#include "support/NamedCases.h"
#include "support/RecordingSinks.h"
#include "support/TestFiles.h"
#include "text/ListText.h"
#include "text/StringList.h"
#include "text/TextLines.h"

#include <QTemporaryDir>

#include <QFile>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace quarvel {
namespace {

using test::CountingPump;
using test::RecordingProgress;

// Keeps its tables across Parse calls, so a second Parse shows what the import does to tables it
// already filled.
struct ImportFixture {
    std::int64_t Parse(const QString& listText)
    {
        lines.SetText(listText);
        return MachineListImport::Parse(lines, categories, MachineTables{romList, knowledge}, {log, progress, pump});
    }

    TextLines lines;
    CategoryTable categories;
    RomTable romList;
    MachineKnowledge knowledge;
    test::RecordingLog log;
    RecordingProgress progress;
    CountingPump pump;
};

// extraAttributes is inserted right after the name attribute, so it must start with a space; the
// description is the name followed by " title".
QString Machine(const QString& name, const QString& extraAttributes = QString())
{
    return QStringLiteral("<machine name=\"%1\"%2>\n<description>%1 title</description>\n<year>1981</year>\n"
                          "<manufacturer>Maker</manufacturer>\n</machine>\n")
        .arg(name, extraAttributes);
}

// Nested machines are hostile input: each reads only its own text up to the next machine, so the
// import stays linear where reading every enclosing machine again took hours.
TEST(MachineListImport, NestedMachinesReadOnlyTheirOwnText)
{
    // No machine closes until the end, so the innermost one sits 30000 levels deep.
    const int depth = 30000;
    QString list = QStringLiteral("<mame>");
    for (int i = 0; i < depth; ++i)
        list += QStringLiteral("<machine name=\"m%1\">").arg(i);
    list += QStringLiteral("<description>inner</description>") + QStringLiteral("</machine>").repeated(depth);
    ImportFixture fixture;
    fixture.Parse(list);
    ASSERT_EQ(fixture.romList.size(), std::size_t(depth));
    EXPECT_EQ(fixture.romList[0].RomFile(), QStringLiteral("m0"));
    // Each outer machine reaches the next machine's tag before any description, so its name stays
    // empty; only the innermost gets "inner".
    EXPECT_EQ(fixture.romList[0].GameName(), QString());
    EXPECT_EQ(fixture.romList[depth - 1].GameName(), QStringLiteral("inner"));
}

// One field of hundreds of megabytes would take as much again in every copy of the record.
TEST(MachineListImport, AFieldIsCutToItsLongestLengthBeforeACharacter)
{
    const QString e = QString(QChar(0xE9));
    ImportFixture fixture;
    fixture.Parse(QStringLiteral("<machine name=\"a\"><description>x%1</description><year>%2</year></machine>")
                      .arg(e.repeated(TLibXML2::MaxFieldBytes), QString(2 * TLibXML2::MaxFieldBytes, u'9')));
    ASSERT_EQ(fixture.romList.size(), 1u);
    // With N = MaxFieldBytes, x takes one byte and each é two: 1 + 2(N/2 - 1) = N - 1 fits, and
    // one more é would need N + 1, so the cut falls before that character rather than inside it;
    // the year of 2N one-byte digits is cut to exactly N.
    EXPECT_EQ(fixture.romList[0].GameName(), u'x' + e.repeated(TLibXML2::MaxFieldBytes / 2 - 1));
    EXPECT_EQ(fixture.romList[0].Year(), QString(TLibXML2::MaxFieldBytes, u'9'));
}

TEST(MachineListImport, TwoMachineList)
{
    ImportFixture fixture;
    StringList names;
    // The category list, given compressed, puts a under Maze / Collect; b is not in it and so gets
    // no category.
    fixture.categories.Build(test::Compress("[Maze / Collect]\r\na\r\n"), names);
    fixture.Parse(QStringLiteral("<?xml version=\"1.0\"?>\n<mame build=\"0.251\">\n"
                                 "\t<machine name=\"a\" sourcefile=\"s.cpp\">\n"
                                 "\t\t<description>Alpha</description>\n\t\t<year>1980</year>\n"
                                 "\t\t<manufacturer>Maker</manufacturer>\n\t</machine>\n"
                                 "\t<machine name=\"b\" cloneof=\"a\" romof=\"a\">\n"
                                 "\t\t<description>Alpha (set 2)</description>\n\t\t<year>1980</year>\n"
                                 "\t</machine>\n</mame>\n"));
    ASSERT_EQ(fixture.romList.size(), 2u);
    const Rom& a = fixture.romList[0];
    const Rom& b = fixture.romList[1];
    EXPECT_EQ(a.RomFile(), QStringLiteral("a"));
    EXPECT_EQ(a.GameName(), QStringLiteral("Alpha"));
    EXPECT_EQ(a.Year(), QStringLiteral("1980"));
    EXPECT_EQ(a.Manufacturer(), QStringLiteral("Maker"));
    EXPECT_EQ(a.Category(), QStringLiteral("Maze / Collect"));
    EXPECT_FALSE(a.IsClone());
    EXPECT_EQ(b.GameName(), QStringLiteral("Alpha (set 2)"));
    // b gives no manufacturer element, and its field stays empty rather than taking its parent's.
    EXPECT_EQ(b.Manufacturer(), QString());
    EXPECT_EQ(b.Category(), QString());
    EXPECT_TRUE(b.IsClone());
    EXPECT_EQ(test::OriginalNames(fixture.romList), QStringList({"a"}));
    EXPECT_EQ(test::CloneNames(fixture.romList), QStringList({"b"}));
    // SummaryLine takes the non-clone count, the clone count and milliseconds, and prints their
    // sum as the total: 1 + 1 gives 2.
    EXPECT_EQ(MachineListImport::SummaryLine(1, 1, 7),
              QStringLiteral("Roms in XML: 2 [Originals: 1, Clones: 1] [parsed in 7 ms]"));
}

// A list, and the names it must give as non-clones and as clones, in list order.
struct GameListCase {
    const char* name;
    const char* list;
    std::vector<const char*> originals;
    std::vector<const char*> clones;
};

class MachinesCalledGames : public ::testing::TestWithParam<GameListCase> { };

// MAME before 0.162 and the datafiles set managers write call a machine a game; a list of
// machines that also mentions games reads only its machines.
TEST_P(MachinesCalledGames, ReadAsMachines)
{
    ImportFixture fixture;
    fixture.Parse(QString::fromUtf8(GetParam().list));
    // Converts the expected C strings so they compare with the QStringLists the helpers return.
    const auto texts = [](const std::vector<const char*>& names) {
        QStringList list;
        for (const char* name : names)
            list.append(QString::fromUtf8(name));
        return list;
    };
    EXPECT_EQ(test::OriginalNames(fixture.romList), texts(GetParam().originals));
    EXPECT_EQ(test::CloneNames(fixture.romList), texts(GetParam().clones));
}

// In MachinesWinOverGames the list has a machine element, so the game element b gives no row; in
// NeitherGivesNoMachine gamelist is neither element name, so the tables stay empty.
INSTANTIATE_TEST_SUITE_P(
    Lists, MachinesCalledGames,
    ::testing::Values(
        GameListCase{
            "OldMameList",
            "<mame build=\"0.161\">\n<game name=\"pacman\" sourcefile=\"pacman.c\">\n"
            "<description>Pac-Man</description>\n<year>1980</year>\n</game>\n"
            "<game name=\"puckman\" cloneof=\"pacman\">\n<description>Puck Man</description>\n</game>\n</mame>\n",
            {"pacman"},
            {"puckman"}},
        GameListCase{
            "LogiqxDatafile",
            "<?xml version=\"1.0\"?>\n<datafile>\n<header>\n<name>MAME</name>\n</header>\n"
            "<game name=\"galaga\">\n<description>Galaga</description>\n"
            "<rom name=\"gg1_1b.3p\" size=\"4096\" crc=\"ab036c9f\"/>\n</game>\n"
            "<game name=\"gallag\" cloneof=\"galaga\" romof=\"galaga\">\n<description>Gallag</description>\n</game>\n"
            "</datafile>\n",
            {"galaga"},
            {"gallag"}},
        GameListCase{"MachinesWinOverGames",
                     "<mame>\n<machine name=\"a\"><description>game b</description></machine>\n"
                     "<game name=\"b\"></game>\n</mame>\n",
                     {"a"},
                     {}},
        GameListCase{"NeitherGivesNoMachine", "<mame>\n<gamelist name=\"x\"/>\n</mame>\n", {}, {}}),
    test::CaseName());

TEST(MachineListImport, EntityReferencesInTheFieldsAreDecoded)
{
    ImportFixture fixture;
    // Decoded here are &amp;, &quot;, &lt;, &gt; and decimal and hex character references, &#63;
    // giving the ? of the year; &nbsp; is not a predefined XML entity and stays as written, as
    // does &amp without its semicolon.
    fixture.Parse(
        QStringLiteral("<machine name=\"ab\" cloneof=\"\">\n"
                       "<description>Alpha &amp; Beta &quot;&#233;&#x6F22;&quot; &lt;unknown&gt; &nbsp;</description>\n"
                       "<year>198&#63;</year>\n<manufacturer>A &amp; B &amp</manufacturer>\n</machine>\n"
                       "<machine name=\"x\">\n</machine>\n"));
    ASSERT_EQ(fixture.romList.size(), 2u);
    EXPECT_EQ(fixture.romList[0].GameName(), QStringLiteral("Alpha & Beta \"\u00E9\u6F22\" <unknown> &nbsp;"));
    EXPECT_EQ(fixture.romList[0].Year(), QStringLiteral("198?"));
    EXPECT_EQ(fixture.romList[0].Manufacturer(), QStringLiteral("A & B &amp"));
    EXPECT_FALSE(fixture.romList[0].IsClone()); // an empty cloneof is an original
    // The second machine has no description, so its name is empty; as it has no cloneof it counts
    // as a second non-clone.
    EXPECT_EQ(fixture.romList[1].GameName(), QString());
    EXPECT_EQ(test::OriginalNames(fixture.romList).size(), 2);
}

TEST(MachineListImport, ProgressAndPumpEveryHundredMachines)
{
    ImportFixture fixture;
    QString list;
    for (int i = 0; i < 250; ++i)
        list += Machine(QStringLiteral("m%1").arg(i));
    fixture.Parse(list);
    EXPECT_EQ(fixture.romList.size(), 250u);
    // For 250 machines the maximum is set once to the count, and position and pump fire at 100 and
    // 200; the last 50 never reach a third hundred, so the pump is called twice.
    EXPECT_EQ(fixture.progress.maxima, std::vector<int>({250}));
    EXPECT_EQ(fixture.progress.positions, std::vector<int>({100, 200}));
    EXPECT_EQ(fixture.pump.calls, 2);
}

TEST(MachineListImport, SecondShorterImportReplacesTheMachinesAndTheirArchiveState)
{
    ImportFixture fixture;
    fixture.Parse(Machine(QStringLiteral("a")) + Machine(QStringLiteral("b")) + Machine(QStringLiteral("c")));
    // Marks row 0 (a) as found with a size, so the checks below can see that this state does not
    // carry over to the new row 0.
    fixture.romList.SetArchive(0, 1234, QString());
    fixture.Parse(Machine(QStringLiteral("z")));
    ASSERT_EQ(fixture.romList.size(), 1u);
    EXPECT_EQ(fixture.romList[0].RomFile(), QStringLiteral("z"));
    EXPECT_FALSE(fixture.romList[0].InDisk()); // until the match runs
    // Size 0 shows the 1234 set on the earlier row 0 went with it.
    EXPECT_EQ(fixture.romList[0].Size(), 0);
    EXPECT_EQ(test::OriginalNames(fixture.romList), QStringList({"z"}));
}

TEST(MachineListImport, ListWithoutMachinesEmptiesTheTables)
{
    ImportFixture fixture;
    fixture.Parse(Machine(QStringLiteral("a")));
    // A machine element with no name that is never closed gives no row, yet the parse still
    // empties the tables of the earlier import.
    fixture.Parse(QStringLiteral("<mame>\n<machine>\n</mame>\n"));
    EXPECT_TRUE(fixture.romList.empty());
    EXPECT_EQ(test::OriginalNames(fixture.romList).size() + test::CloneNames(fixture.romList).size(), 0);
}

// The two tables an import fills; returned by value, so each import in a comparison starts from
// empty tables.
struct ImportedTables {
    RomTable romList;
    MachineKnowledge knowledge;
};

// The tables parse gives with a category list and sinks of its own.
template <typename Parse>
ImportedTables ImportWith(const Parse& parse)
{
    ImportedTables tables;
    CategoryTable categories;
    StringList names;
    // Every import uses the same category list with ab under Maze, so a category difference can
    // only come from how the text was read.
    categories.Build(test::Compress("[Maze]\r\nab\r\n"), names);
    test::RecordingLog log;
    RecordingProgress progress;
    CountingPump pump;
    // The sinks live only for this call; callers read the tables, never the log or the progress of
    // these imports.
    parse(categories, MachineTables{tables.romList, tables.knowledge}, OperationReporting{log, progress, pump});
    return tables;
}

// The template parameter is named ListText, so ImportFile<TextLines> loads the file as TextLines
// and ImportFile<ListText> as the ListText class.
template <typename ListText>
ImportedTables ImportFile(const QString& path)
{
    ListText text;
    // A file that cannot be read throws here, before any import starts.
    text.LoadFromFile(path);
    return ImportWith([&text](const CategoryTable& categories, MachineTables tables, OperationReporting reporting) {
        MachineListImport::Parse(text, categories, tables, reporting);
    });
}

// ParseFile reads the file itself, pieceBytes at a time, rather than being handed a loaded text.
ImportedTables ImportFileInPieces(const QString& path, qsizetype pieceBytes)
{
    return ImportWith([&](const CategoryTable& categories, MachineTables tables, OperationReporting reporting) {
        MachineListImport::ParseFile(path, categories, tables, reporting, pieceBytes);
    });
}

// Compares, row by row, the six fields the tests read; the ASSERT on size returns before indexing
// past the shorter table.
void ExpectSameRecords(const RomTable& inPlace, const RomTable& lines)
{
    ASSERT_EQ(inPlace.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(inPlace[i].RomFile(), lines[i].RomFile());
        EXPECT_EQ(inPlace[i].GameName(), lines[i].GameName());
        EXPECT_EQ(inPlace[i].Year(), lines[i].Year());
        EXPECT_EQ(inPlace[i].Manufacturer(), lines[i].Manufacturer());
        EXPECT_EQ(inPlace[i].Category(), lines[i].Category());
        EXPECT_EQ(inPlace[i].IsClone(), lines[i].IsClone());
    }
}

// Reading the file where it lies must give every record the decoded lines text gives, line
// breaks inside the fields included, whatever the encoding the file turns out to have.
TEST(MachineListImport, ListReadInPlaceGivesTheRecordsOfItsLinesText)
{
    // The fields hold \n, \r and \r\n breaks, a CDATA section with a \r inside the year and a
    // cloneof value ending in \r, so any difference in how the two readers treat line breaks shows
    // up.
    const QByteArray machines = "<mame>\n<machine name=\"ab\">\r\n<description>one\ntwo\rthree\r\nfour\r</description>"
                                "<year>19<![CDATA[\r8]]>\n1</year><manufacturer>A &amp;\n\nB</manufacturer></machine>\r"
                                "<machine name=\"c\nd\" cloneof=\"ab\r\"><description>\xC3\xA9t\xC3\xA9\n</description>"
                                "</machine>\n<machine name=\"last\"><year>1990</year></machine>";
    const QTemporaryDir folder;
    // Five files: the bytes as they are, with a UTF-8 byte order mark, with a trailing byte that
    // is not valid UTF-8, with a mark and a trailing 0xFF, and an empty file.
    const QList<QByteArray> files = {machines, "\xEF\xBB\xBF" + machines, machines + "\xE9 Latin-1",
                                     "\xEF\xBB\xBF" + machines + "\xFF", QByteArray()};
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString path = folder.filePath(QStringLiteral("list%1.xml").arg(i));
        test::WriteFile(path, files[i]);
        const ImportedTables inPlace = ImportFile<ListText>(path);
        const ImportedTables lines = ImportFile<TextLines>(path);
        ExpectSameRecords(inPlace.romList, lines.romList);
        EXPECT_EQ(test::CloneNames(inPlace.romList), test::CloneNames(lines.romList));
        EXPECT_EQ(test::OriginalNames(inPlace.romList), test::OriginalNames(lines.romList));
    }
    // Every break in the game name, whether \n, \r or \r\n, comes out as \r\n:
    // one\ntwo\rthree\r\nfour\r gives one\r\ntwo\r\nthree\r\nfour\r\n.
    EXPECT_EQ(ImportFile<ListText>(folder.filePath(QStringLiteral("list0.xml"))).romList[0].GameName(),
              QStringLiteral("one\r\ntwo\r\nthree\r\nfour\r\n"));
}

// What the knowledge says of each machine, by name rather than by number.
QStringList KnowledgeLines(const MachineKnowledge& knowledge)
{
    // NoName marks a link the machine does not give; it prints as -, so an absent link compares
    // equal between imports.
    const auto name = [&knowledge](std::uint32_t number) {
        return number == MachineTraits::NoName ? QStringLiteral("-") : knowledge.Name(number);
    };
    QStringList lines;
    for (std::size_t row = 0; row < knowledge.Size(); ++row) {
        const MachineTraits& traits = knowledge.Traits(row);
        QString line = QStringLiteral("%1 %2 %3 %4 %5")
                           .arg(name(traits.cloneOf), name(traits.romOf), name(traits.sampleOf))
                           .arg(int(traits.driverStatus))
                           .arg(traits.isDevice);
        for (const std::uint32_t device : knowledge.DeviceRefs(row))
            line += QStringLiteral(" device ") + name(device);
        // Each ROM prints as its name followed by its crc in hex, so a changed name or crc changes
        // the line.
        for (const ListedRom& rom : knowledge.RomsOf(row))
            line += QStringLiteral(" rom ") + knowledge.Roms().Text(rom.name) + QString::number(rom.crc, 16);
        lines.push_back(line);
    }
    return lines;
}

// Read a piece at a time, however small the pieces, a list must give the records and the
// knowledge that its whole text gives; a list that is not UTF-8 is read whole.
TEST(MachineListImport, ListReadInPiecesGivesWhatItsWholeTextGives)
{
    // Besides plain machines, the list has a machine nested inside c, a merged ROM, a device and a
    // machine named ../bad; the files add a byte order mark, a trailing byte that is not valid
    // UTF-8, and a copy with every machine element spelt game.
    const QByteArray machines =
        "<mame>\n<machine name=\"ab\" sampleof=\"ab\"><description>A &amp; B\n</description><year>1981</year>"
        "<rom name=\"a.1\" size=\"4\" crc=\"0000beef\"/><device_ref name=\"z80\"/><driver status=\"good\"/>"
        "</machine>\r\n<machine name=\"c\" cloneof=\"ab\" romof=\"ab\"><rom name=\"a.1\" merge=\"a.1\" "
        "crc=\"0000beef\"/><rom name=\"c.2\" crc=\"12345678\"/><machine name=\"inner\"></machine>"
        "<device_ref name=\"z80\"/></machine>\n<machine name=\"z80\" isdevice=\"yes\"><description>Z80"
        "</description></machine>\n<machine name=\"../bad\"></machine><machine name=\"last\"><year>1990</year>"
        "</machine></mame>\n";
    const QTemporaryDir folder;
    const QList<QByteArray> files = {machines, "\xEF\xBB\xBF" + machines, machines + "\xE9 Latin-1",
                                     QByteArray(machines).replace("machine", "game"), QByteArray()};
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString path = folder.filePath(QStringLiteral("list%1.xml").arg(i));
        test::WriteFile(path, files[i]);
        const ImportedTables whole = ImportFile<ListText>(path);
        // One-byte and five-byte pieces split tags, entities and UTF-8 sequences across reads,
        // while 1000 bytes hold several machines at once.
        for (const qsizetype pieceBytes : {1, 5, 64, 1000, 0}) {
            SCOPED_TRACE("list " + std::to_string(i) + ", pieces of " + std::to_string(pieceBytes));
            const ImportedTables pieces = ImportFileInPieces(path, pieceBytes);
            ExpectSameRecords(pieces.romList, whole.romList);
            EXPECT_EQ(KnowledgeLines(pieces.knowledge), KnowledgeLines(whole.knowledge));
        }
    }
    // Six machine elements give five rows with pieces of 7 bytes, so one of them yields no row.
    EXPECT_EQ(ImportFileInPieces(folder.filePath(QStringLiteral("list0.xml")), 7).romList.size(), 5u);
}

TEST(MachineListImport, ListTextKeepsOnlyUtf8AsWrittenAndKeepsItsTextWhenAFileCannotBeRead)
{
    const QTemporaryDir folder;
    const QString utf8 = folder.filePath(QStringLiteral("utf8.xml"));
    const QString latin1 = folder.filePath(QStringLiteral("latin1.xml"));
    test::WriteFile(utf8, "\xEF\xBB\xBF<a>\xC3\xA9</a>\n");
    test::WriteFile(latin1, "<a>\xE9</a>\n");
    ListText text;
    text.LoadFromFile(utf8);
    EXPECT_TRUE(text.LineBreaksAsWritten());
    // The byte order mark is dropped and the UTF-8 text kept byte for byte, its line break
    // included, so LineBreaksAsWritten is true.
    EXPECT_EQ(text.Text(), QByteArrayView("<a>\xC3\xA9</a>\n"));
    text.LoadFromFile(latin1);
    EXPECT_FALSE(text.LineBreaksAsWritten());
    // A file that is not UTF-8 is decoded as Latin-1 and stored as UTF-8: the é byte becomes two
    // bytes and \n becomes \r\n, so the breaks are no longer as written.
    EXPECT_EQ(text.Text(), QByteArrayView("<a>\xC3\xA9</a>\r\n"));
    EXPECT_ANY_THROW(text.LoadFromFile(folder.filePath(QStringLiteral("missing.xml"))));
    // The failed load leaves the earlier text in place.
    EXPECT_EQ(text.Text(), QByteArrayView("<a>\xC3\xA9</a>\r\n"));
    text.Clear();
    EXPECT_TRUE(text.Text().isEmpty());
}

// A list rewritten in place while it is held, as a shell's "mame -listxml > list.xml" does, or
// deleted after it was read, as the generated list may be: the text read stays whole.
TEST(MachineListImport, ListTextKeepsWhatItReadWhenTheFileIsCutShortOrDeleted)
{
    const QTemporaryDir folder;
    const QString list = folder.filePath(QStringLiteral("list.xml"));
    const QByteArray machines = QByteArray("<machine name=\"a\">\n</machine>\n").repeated(20000);
    test::WriteFile(list, machines);
    ListText text;
    text.LoadFromFile(list);
    // Checked so that the test covers the UTF-8 path, where the text is kept as read.
    ASSERT_TRUE(text.LineBreaksAsWritten());
    QFile file(list);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.resize(0));
    file.close();
    // The file now holds nothing, yet the text still equals what was loaded, so it does not follow
    // the file's later content.
    EXPECT_EQ(text.Text(), machines);
    ASSERT_TRUE(QFile::remove(list));
    // Still the same after the file is gone.
    EXPECT_EQ(text.Text(), machines);
}

// Keeps cutting the list short and writing it anew, as running "mame -listxml > list.xml" again
// does, for as long as it lives.
class ListRewriter {
public:
    // Each pass reopens the file, truncates it to a third, then to zero, then writes the whole
    // text, so a reader may meet a short file, an empty one or a growing one; passes run until
    // done_ is set.
    ListRewriter(const QString& path, const QByteArray& text)
        : thread_([this, path, text] {
            while (!done_.load()) {
                QFile file(path);
                if (file.open(QIODevice::ReadWrite)) {
                    file.resize(text.size() / 3);
                    file.resize(0);
                    file.write(text);
                }
            }
        })
    {
    }
    // Joins the thread so it never reads done_ after the object is gone.
    ~ListRewriter()
    {
        done_ = true;
        thread_.join();
    }

private:
    // Declared before thread_, and members are built in declaration order, so the flag is false
    // before the thread first reads it.
    std::atomic<bool> done_{false};
    std::thread thread_;
};

// Another program cutting the list short or writing it anew while it is read must give a clear
// error or a text the file really held, never a signal or a list that never was.
TEST(MachineListImport, ListTextChangedWhileReadGivesAnErrorOrWhatTheFileHeld)
{
    const QTemporaryDir folder;
    const QString list = folder.filePath(QStringLiteral("list.xml"));
    // 400000 copies make each load long enough for the rewriter to change the file while it is
    // being read.
    const QByteArray machines = QByteArray("<machine name=\"a\">\n</machine>\n").repeated(400000);
    test::WriteFile(list, machines);
    const ListRewriter rewriter(list, machines);
    // The writer must catch a read in the middle at least once; on a busy machine that may take
    // many rounds.
    int refused = 0;
    // At least 40 rounds always run; past that, rounds go on only while none has been refused, up
    // to 2000.
    for (int round = 0; round < 40 || (refused == 0 && round < 2000); ++round) {
        ListText text;
        try {
            text.LoadFromFile(list);
            // A load that succeeds must give a leading part of the list, which a file cut short or
            // half rewritten can hold.
            EXPECT_TRUE(machines.startsWith(text.Text()));
        } catch (const QuarvelError& error) {
            // A refusal must be a QuarvelError whose message ends with this exact sentence.
            EXPECT_TRUE(error.Message().endsWith(QStringLiteral("The list changed while it was read.")))
                << error.Message().toStdString();
            ++refused;
        }
    }
    EXPECT_GT(refused, 0);
}

// A list cut short or written anew between or during the two reads of a piecewise import must
// give the error, or the machines the file held when it was opened (all, or those before the cut),
// never a signal or a list that never was.
TEST(MachineListImport, ListChangedWhileReadInPiecesGivesAnErrorOrWhatTheFileHeld)
{
    const QTemporaryDir folder;
    const QString list = folder.filePath(QStringLiteral("list.xml"));
    QByteArray machines;
    const int count = 20000;
    for (int i = 0; i < count; ++i)
        machines += QStringLiteral("<machine name=\"m%1\"></machine>\n").arg(i, 6, 10, QChar(u'0')).toUtf8();
    test::WriteFile(list, machines);
    const ListRewriter rewriter(list, machines);
    int refused = 0;
    // At least 20 rounds; beyond them, up to 500 while none has been refused.
    for (int round = 0; round < 20 || (refused == 0 && round < 500); ++round) {
        try {
            const ImportedTables tables = ImportFileInPieces(list, 4096);
            // Fewer rows are allowed: those before a cut.
            EXPECT_LE(tables.romList.size(), std::size_t(count));
            for (std::size_t row = 0; row < tables.romList.size(); ++row) {
                if (tables.romList[row].RomFile() != QStringLiteral("m%1").arg(row, 6, 10, QChar(u'0')))
                    ADD_FAILURE() << "row " << row << " reads " << tables.romList[row].RomFile().toStdString();
            }
        } catch (const QuarvelError& error) {
            EXPECT_TRUE(error.Message().endsWith(QStringLiteral("The list changed while it was read.")))
                << error.Message().toStdString();
            ++refused;
        }
    }
    EXPECT_GT(refused, 0);
}

} // namespace
} // namespace quarvel
