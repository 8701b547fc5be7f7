#include "catalogue/MachineTablesBuilder.h"

#include "catalogue/CategoryTable.h"
#include "catalogue/MachineKnowledgeReader.h"
#include "catalogue/XmlEntities.h"
#include "files/Paths.h"
#include "markup/TLibXML2.h"
#include "reporting/EventPump.h"
#include "reporting/LogSink.h"
#include "reporting/ProgressSink.h"
#include "text/TextFunctions.h"

#include <functional>
#include <future>
#include <span>

namespace quarvel {

namespace {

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

} // namespace

MachineTablesBuilder::RecordTags::RecordTags(const QString& machineElement)
    : name(machineElement, QStringLiteral("name"))
    , cloneOf(machineElement, QStringLiteral("cloneof"))
    , description(QStringLiteral("description"))
    , year(QStringLiteral("year"))
    , manufacturer(QStringLiteral("manufacturer"))
{
}

MachineTablesBuilder::MachineTablesBuilder(std::size_t machines, const QString& machineElement,
                                           const CategoryTable& categories, MachineTables tables,
                                           OperationReporting reporting)
    : tags_(machineElement)
    , categories_(categories)
    , tables_(tables)
    , reporting_(reporting)
    , traits_(machines)
{
    tables_.RomList.clear();
    tables_.RomList.reserve(machines);
    reporting_.progress.SetMaximum(ProgressValue(machines));
}

void MachineTablesBuilder::Add(const TLibXML2& scanner)
{
    // The pass over each machine's whole text for its traits and entries costs more than the
    // records: a second thread starts on it beside the records, and this one joins in from the
    // other end once the records are done.
    MachineKnowledgeReader knowledge(scanner, std::span(traits_).subspan(added_, scanner.Nodes()));
    std::future<void> front = std::async(std::launch::async, ReadKnowledgeFromFront, std::ref(knowledge));
    AddRecords(scanner);
    while (knowledge.ReadFromBack()) { }
    front.get();
    for (MachineKnowledge& block : knowledge.TakeBlocks())
        parts_.push_back(std::move(block));
}

void MachineTablesBuilder::AddRecords(const TLibXML2& scanner)
{
    for (quint32 node = 1; node <= scanner.Nodes(); ++node, ++added_) {
        if ((added_ + 1) % PumpEveryItems == 0) {
            reporting_.progress.SetPosition(ProgressValue(added_ + 1));
            reporting_.pump.ProcessEvents();
        }
        FillRecord(scanner, node);
        if (!IsArchiveBaseName(record_.RomFile)) {
            LogSkippedMachine(record_.RomFile, reporting_.log);
            skippedNodes_.push_back(added_);
            continue;
        }
        tables_.RomList.Append(record_);
    }
}

// The scanner hands out texts as written; MAME writes "&amp;", "&lt;", "&gt;" and "&quot;" in
// titles and makers, which the user, the filter and the file names must see decoded.
void MachineTablesBuilder::FillRecord(const TLibXML2& scanner, quint32 node)
{
    record_.RomFile = DecodeXmlEntities(scanner.GetSubItemOf(node, tags_.name));
    record_.GameName = DecodeXmlEntities(scanner.GetItemCaseOf(node, tags_.description));
    record_.Year = DecodeXmlEntities(scanner.GetItemCaseOf(node, tags_.year));
    // Decoding never empties a text, so only whether the attribute is there counts.
    record_.IsClone = !scanner.GetSubItemOf(node, tags_.cloneOf).isEmpty();
    record_.Manufacturer = DecodeXmlEntities(scanner.GetItemCaseOf(node, tags_.manufacturer));
    record_.Category = categories_.FindCategory(record_.RomFile);
}

void MachineTablesBuilder::Finish()
{
    const std::size_t count = traits_.size();
    tables_.Knowledge = MachineKnowledge::Joined(std::move(parts_), std::move(traits_));
    if (!skippedNodes_.empty())
        tables_.Knowledge.KeepRows(NodesBut(count, skippedNodes_));
    tables_.Knowledge.LinkRows(tables_.RomList);
}

} // namespace quarvel
