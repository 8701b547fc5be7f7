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
#include <numeric>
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
    // Skipped machines are rare: the nodes kept are listed from the first skip on.
    std::vector<std::size_t> keptNodes;
    RomRecord rom;
    for (quint32 i = 1; i <= count; ++i) {
        if (i % PumpEveryItems == 0) {
            reporting.progress.SetPosition(static_cast<int>(i));
            reporting.pump.ProcessEvents();
        }
        FillRecord(rom, scanner, i, machine, categories);
        const bool skippedBefore = tables.RomList.size() != i - 1;
        if (!IsArchiveBaseName(rom.RomFile)) {
            LogSkippedMachine(rom.RomFile, reporting.log);
            if (!skippedBefore) {
                keptNodes.resize(tables.RomList.size());
                std::iota(keptNodes.begin(), keptNodes.end(), std::size_t(0));
            }
            continue;
        }
        if (skippedBefore)
            keptNodes.push_back(i - 1);
        tables.RomList.Append(rom);
    }
    while (knowledge.ReadFromBack()) { }
    front.get();
    tables.Knowledge = knowledge.Joined();
    if (tables.RomList.size() != count)
        tables.Knowledge.KeepRows(keptNodes);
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
