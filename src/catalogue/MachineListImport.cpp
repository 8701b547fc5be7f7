#include "catalogue/MachineListImport.h"

#include "base/Stopwatch.h"
#include "catalogue/CategoryTable.h"
#include "catalogue/MachineKnowledge.h"
#include "catalogue/MachineKnowledgeReader.h"
#include "catalogue/XmlEntities.h"
#include "files/Paths.h"
#include "markup/TLibXML2.h"
#include "reporting/EventPump.h"
#include "reporting/LogSink.h"
#include "reporting/ProgressSink.h"
#include "text/ListText.h"
#include "text/TextFunctions.h"
#include "text/TextLines.h"

#include <functional>
#include <future>
#include <vector>

namespace quarvel {

namespace {

// The scanner hands out texts as written; MAME writes "&amp;", "&lt;", "&gt;" and "&quot;" in
// titles and makers, which the user, the filter and the file names must see decoded.
void FillRecord(RomRecord& rom, const TLibXML2& scanner, quint32 node, const QString& machine,
                const CategoryTable& categories)
{
    rom.RomFile = DecodeXmlEntities(scanner.GetSubItemOf(node, machine, QStringLiteral("name")));
    rom.GameName = DecodeXmlEntities(scanner.GetItemCaseOf(node, QStringLiteral("description")));
    rom.Year = DecodeXmlEntities(scanner.GetItemCaseOf(node, QStringLiteral("year")));
    // Decoding never empties a text, so only whether the attribute is there counts.
    rom.IsClone = !scanner.GetSubItemOf(node, machine, QStringLiteral("cloneof")).isEmpty();
    rom.Manufacturer = DecodeXmlEntities(scanner.GetItemCaseOf(node, QStringLiteral("manufacturer")));
    rom.Category = categories.FindCategory(rom.RomFile);
}

// A machine whose name cannot be its archive's file name is left out of every table, so that no
// file action, count or list ever sees it.
void LogSkippedMachine(const QString& name, LogSink& log)
{
    log.AppendLine(QStringLiteral("Skipped machine \"%1\": its name is not a file name").arg(LogSafeText(name)));
}

// The nodes from 0 to count - 1 but the skipped ones, in order.
std::vector<std::size_t> NodesBut(std::size_t count, const std::vector<std::size_t>& skipped)
{
    std::vector<std::size_t> kept;
    kept.reserve(count - skipped.size());
    auto next = skipped.begin();
    for (std::size_t node = 0; node < count; ++node) {
        if (next != skipped.end() && *next == node)
            ++next;
        else
            kept.push_back(node);
    }
    return kept;
}

void ReadKnowledgeFromFront(MachineKnowledgeReader& reader)
{
    while (reader.ReadFromFront()) { }
}

void FillTables(const TLibXML2& scanner, const QString& machine, const CategoryTable& categories, MachineTables tables,
                OperationReporting reporting)
{
    const quint32 count = scanner.Nodes();
    // The pass over each machine's whole text for its traits and entries costs more than the
    // records: a second thread starts on it beside the records, and this one joins in from the
    // other end once the records are done.
    MachineKnowledgeReader knowledge(scanner);
    std::future<void> front = std::async(std::launch::async, ReadKnowledgeFromFront, std::ref(knowledge));

    tables.RomList.clear();
    tables.RomList.reserve(count);
    reporting.progress.SetMaximum(static_cast<int>(count));
    std::vector<std::size_t> skippedNodes;
    RomRecord rom;
    for (quint32 i = 1; i <= count; ++i) {
        if (i % PumpEveryItems == 0) {
            reporting.progress.SetPosition(static_cast<int>(i));
            reporting.pump.ProcessEvents();
        }
        FillRecord(rom, scanner, i, machine, categories);
        if (!IsArchiveBaseName(rom.RomFile)) {
            LogSkippedMachine(rom.RomFile, reporting.log);
            skippedNodes.push_back(i - 1);
            continue;
        }
        tables.RomList.Append(rom);
    }
    while (knowledge.ReadFromBack()) { }
    front.get();
    tables.Knowledge = knowledge.Joined();
    if (!skippedNodes.empty())
        tables.Knowledge.KeepRows(NodesBut(count, skippedNodes));
    tables.Knowledge.LinkRows(tables.RomList);
}

std::int64_t ScanAndFill(TLibXML2& scanner, const CategoryTable& categories, MachineTables tables,
                         OperationReporting reporting)
{
    const Stopwatch stopwatch;
    // MAME before 0.162 and the datafiles of set managers call a machine a game.
    QString machine = QStringLiteral("machine");
    if (!scanner.SetMainNode(machine, true) || scanner.Nodes() == 0) {
        machine = QStringLiteral("game");
        scanner.SetMainNode(machine, true);
    }
    FillTables(scanner, machine, categories, tables, reporting);
    return stopwatch.ElapsedMs();
}

} // namespace

std::int64_t MachineListImport::Parse(const TextLines& xmlLines, const CategoryTable& categories, MachineTables tables,
                                      OperationReporting reporting)
{
    TLibXML2 scanner;
    scanner.AssignLines(xmlLines);
    return ScanAndFill(scanner, categories, tables, reporting);
}

std::int64_t MachineListImport::Parse(const ListText& xmlText, const CategoryTable& categories, MachineTables tables,
                                      OperationReporting reporting)
{
    TLibXML2 scanner;
    scanner.AssignInPlace(xmlText);
    return ScanAndFill(scanner, categories, tables, reporting);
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
