#include "catalogue/MachineListImport.h"

#include "base/Stopwatch.h"
#include "catalogue/MachineTablesBuilder.h"
#include "markup/ElementScan.h"
#include "markup/TLibXML2.h"
#include "reporting/EventPump.h"
#include "text/ListFileReader.h"
#include "text/ListText.h"
#include "text/TextLines.h"
#include "text/Utf8PieceCheck.h"

#include <algorithm>
#include <optional>
#include <span>

namespace quarvel {

namespace {

// MAME before 0.162 and the datafiles of set managers call a machine a game.
const QString MachineElements[] = {QStringLiteral("machine"), QStringLiteral("game")};

// Fills the tables from the whole text the scanner holds; gives the time it took.
std::int64_t FillFromScanner(TLibXML2& scanner, const CategoryTable& categories, MachineTables tables,
                             OperationReporting reporting)
{
    const Stopwatch stopwatch;
    QString machine = MachineElements[0];
    if (!scanner.SetMainNode(machine, true) || scanner.Nodes() == 0) {
        machine = MachineElements[1];
        scanner.SetMainNode(machine, true);
    }
    MachineTablesBuilder builder(scanner.Nodes(), machine, categories, tables, reporting);
    builder.Add(scanner);
    builder.Finish();
    return stopwatch.ElapsedMs();
}

// Where the nodes of one element lie in a list file.
struct FileScan {
    QString element;
    std::vector<quint32> starts;
    std::vector<quint32> ends;
};

// Scans the whole file for element, a piece at a time; nothing when the file is not UTF-8, which
// only the decoder of a whole text reads.
std::optional<FileScan> ScanFile(ListFileReader& file, const QString& element, qsizetype pieceBytes, QByteArray& piece,
                                 EventPump& pump)
{
    ElementScan scan(element.toUtf8());
    Utf8PieceCheck utf8;
    for (qint64 offset = 0; offset < file.Size(); offset += piece.size()) {
        file.Read(offset, qsizetype(std::min<qint64>(pieceBytes, file.Size() - offset)), piece);
        utf8.Feed(piece);
        if (!utf8.Valid())
            return std::nullopt;
        scan.Feed(piece);
        pump.ProcessEvents();
    }
    if (!utf8.Complete())
        return std::nullopt;
    scan.Finish();
    return FileScan{element, std::move(scan.Starts()), std::move(scan.Ends())};
}

// A sixteenth of the list keeps the piece a small part of what the import holds.
qsizetype PieceBytesFor(qint64 fileBytes)
{
    return qsizetype(std::clamp<qint64>(fileBytes / 16, 1 << 20, 16 << 20));
}

std::optional<FileScan> ScanMachines(ListFileReader& file, qsizetype pieceBytes, QByteArray& piece, EventPump& pump)
{
    std::optional<FileScan> scan;
    for (const QString& element : MachineElements) {
        scan = ScanFile(file, element, pieceBytes, piece, pump);
        if (!scan || !scan->starts.empty())
            break;
    }
    return scan;
}

// Reads the nodes again in pieces of whole nodes, each piece running up to the next node's
// start (the last to the end of the file), so that every node's own text is in its piece.
void FillFromFile(ListFileReader& file, const FileScan& scan, qsizetype pieceBytes, QByteArray& piece,
                  MachineTablesBuilder& builder)
{
    const std::size_t count = scan.starts.size();
    const auto limitOf = [&](std::size_t node) {
        return node + 1 < count ? qint64(scan.starts[node + 1]) - 1 : file.Size();
    };
    for (std::size_t first = 0; first < count;) {
        const qint64 from = qint64(scan.starts[first]) - 1;
        std::size_t last = first;
        while (last + 1 < count && limitOf(last + 1) - from <= pieceBytes)
            ++last;
        file.Read(from, qsizetype(limitOf(last) - from), piece);
        const std::size_t nodes = last - first + 1;
        TLibXML2 scanner;
        scanner.AssignPiece(piece, scan.starts[first], std::span(scan.starts).subspan(first, nodes),
                            std::span(scan.ends).subspan(first, nodes));
        builder.Add(scanner);
        first = last + 1;
    }
}

} // namespace

std::int64_t MachineListImport::Parse(const TextLines& xmlLines, const CategoryTable& categories, MachineTables tables,
                                      OperationReporting reporting)
{
    TLibXML2 scanner;
    scanner.AssignLines(xmlLines);
    return FillFromScanner(scanner, categories, tables, reporting);
}

std::int64_t MachineListImport::Parse(const ListText& xmlText, const CategoryTable& categories, MachineTables tables,
                                      OperationReporting reporting)
{
    TLibXML2 scanner;
    scanner.AssignInPlace(xmlText);
    return FillFromScanner(scanner, categories, tables, reporting);
}

std::int64_t MachineListImport::ParseFile(const QString& path, const CategoryTable& categories, MachineTables tables,
                                          OperationReporting reporting, qsizetype pieceBytes)
{
    const Stopwatch stopwatch;
    ListFileReader file(path);
    if (pieceBytes == 0)
        pieceBytes = PieceBytesFor(file.Size());
    QByteArray piece;
    const std::optional<FileScan> scan = ScanMachines(file, pieceBytes, piece, reporting.pump);
    if (!scan) {
        ListText text;
        text.LoadFromFile(path);
        Parse(text, categories, tables, reporting);
        return stopwatch.ElapsedMs();
    }
    MachineTablesBuilder builder(scan->starts.size(), scan->element, categories, tables, reporting);
    FillFromFile(file, *scan, pieceBytes, piece, builder);
    file.CheckUnchanged();
    builder.Finish();
    return stopwatch.ElapsedMs();
}

QString MachineListImport::SummaryLine(qsizetype originals, qsizetype clones, std::int64_t parseMs)
{
    return QStringLiteral("Roms in XML: %1 [Originals: %2, Clones: %3] [parsed in %4 ms]")
        .arg(originals + clones)
        .arg(originals)
        .arg(clones)
        .arg(parseMs);
}

} // namespace quarvel
