/*
 * Carries out the session's work over the machine table and its side tables: importing a machine
 * list (first running the emulator when asked to), listing and matching the source folder's
 * archives, auditing, loading categories, filtering, and journaled archive operations. Each step
 * that changes the tables emits a signal, and the constructor ties machinesReplaced and
 * archivesChanged to dropping every audit result, so audit results are dropped whenever the
 * machines or their archives change. A file operation first opens a journal and does nothing
 * without one. While it runs, runningCancel_ points at its cancel flag so CancelOperation can
 * reach it, and each result is written into the table before one silent rematch against the
 * folder. Settings are kept as a small XML document in the settings store and read back with
 * defaults for entries it lacks.
 */
#include "session/Session.h"

#include "audit/ArchiveReader.h"
#include "audit/AuditCache.h"
#include "audit/ContentAudit.h"
#include "base/QuarvelError.h"
#include "catalogue/CategoryListChooser.h"
#include "catalogue/CategoryListFile.h"
#include "catalogue/MachineListImport.h"
#include "catalogue/MachineNeeds.h"
#include "catalogue/MameListGenerator.h"
#include "catalogue/RunHidden.h"
#include "fileops/ArchiveLocations.h"
#include "fileops/CancelFlag.h"
#include "fileops/JournalFolder.h"
#include "fileops/OperationJournal.h"
#include "files/Paths.h"
#include "markup/TLibXML2.h"
#include "romfolder/SourceArchives.h"
#include "romfolder/SourceFolder.h"
#include "text/TextFunctions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <filesystem>
#include <system_error>

namespace quarvel {

// reporting_ holds the log, progress, prompt and pump sinks every later method reports through;
// the category name list is made sorted and without duplicates.
Session::Session(Reporting reporting)
    : QObject(nullptr)
    , reporting_(reporting)
    , categoryNames_(StringList::SortedUnique())
{
    // Connected first, so that whatever redraws on these signals sees the results dropped.
    connect(this, &Session::machinesReplaced, this, [this] { ForgetAudits(); });
    // MatchArchives and ReconcileWithDisk emit archivesChanged, so any rescan or file operation
    // that changed something drops all audit results.
    connect(this, &Session::archivesChanged, this, [this] { ForgetAudits(); });
}

void Session::ForgetAudits()
{
    // Nothing is emitted when there was nothing to drop, so repeated replacements do not make
    // listeners redraw for no change.
    if (audits_.IsEmpty())
        return;
    audits_.Clear();
    emit auditsChanged();
}

qsizetype Session::CloneCount() const
{
    // Walks the whole table on each call; with 10 machines of which 3 are clones this gives 3, and
    // OriginalCount gives 10 - 3 = 7.
    return std::count_if(romList_.begin(), romList_.end(), [](const Rom& rom) { return rom.IsClone(); });
}

qsizetype Session::OriginalCount() const
{
    return qsizetype(romList_.size()) - CloneCount();
}

RowIndexes Session::PresentRows() const
{
    // Row indexes come out ascending because the table is walked from the first row.
    RowIndexes rows;
    for (std::size_t row = 0; row < romList_.size(); ++row) {
        if (romList_[row].InDisk())
            rows.push_back(row);
    }
    return rows;
}

bool Session::AuditPresentMachines(AuditLevel level, CancelFlag& cancel)
{
    const RowIndexes rows = PresentRows();
    // The level's enum value indexes AuditLevelWords, so the two must stay in the same order.
    reporting_.log.AppendLine(QStringLiteral("Auditing %1 machines (%2)..")
                                  .arg(rows.size())
                                  .arg(QLatin1String(AuditLevelWords[std::size_t(level)])));
    const std::optional<std::vector<MachineAudit>> audits = RunAudit(
        rows, level, cancel, {reporting_.log, reporting_.progress, reporting_.pump});
    reporting_.log.AppendLine(audits ? QStringLiteral("Audit done: ") + AuditTable::CountsText(*audits)
                                     : QStringLiteral("Audit stopped."));
    // False only when the run was cancelled; audit results kept from before then stay as they
    // were.
    return audits.has_value();
}

std::optional<std::vector<MachineAudit>> Session::RunAudit(const RowIndexes& rows, AuditLevel level, CancelFlag& cancel,
                                                           OperationReporting reporting)
{
    // A cache is opened for each run, at its default path, and reports on the log of this run
    // rather than the session's.
    AuditCache cache(AuditCache::DefaultPath(), reporting.log);
    const ContentAudit audit({romList_, knowledge_, settings_.SourceFolder, SourceExtension()},
                             ReaderOf(settings_.SrcType, level), level, &cache);
    // The reader depends on both the source archive type and the audit level.
    std::optional<std::vector<MachineAudit>> audits = audit.Run(rows, reporting, cancel);
    // A cancelled run changes neither audits_ nor emits auditsChanged, so earlier results survive.
    if (!audits)
        return audits;
    // The table is sized to the whole machine list, so results are looked up by row and rows
    // outside the audit have none.
    audits_.Replace(*audits, romList_.size());
    emit auditsChanged();
    return audits;
}

void Session::BuildCategories(const QByteArray& compressedList)
{
    // Unlike LoadCategoryList this does not call AssignCategories: machines already in the table
    // keep their categories.
    CategoryListFile::BuildBuiltIn(compressedList, categories_, categoryNames_, reporting_.log);
    emit categoriesChanged();
}

void Session::ReplaceCategories(const QString& path)
{
    // When LoadLogged throws, the signal below is skipped and the exception reaches the caller.
    CategoryListFile::LoadLogged(path, categories_, categoryNames_, reporting_.log);
    emit categoriesChanged();
}

namespace {

QString ProgramRefusal(const QString& executable, const ProgramEnd& end)
{
    QString reason;
    // A stopped run is named first, then a crash, then the exit status. Example: status 1 with
    // last error line "bad option" gives: no machine list from "/opt/emu/run": it ended with
    // status 1: bad option.
    if (end.stopped)
        reason = QStringLiteral("its run was stopped");
    else if (end.crashed)
        reason = QStringLiteral("it crashed");
    else
        reason = QStringLiteral("it ended with status %1").arg(end.exitStatus);
    QString text = QStringLiteral("no machine list from \"%1\": %2").arg(LogSafeText(executable), reason);
    // The last error line is left out for a stopped run.
    if (!end.stopped && !end.lastErrorLine.isEmpty())
        text += QStringLiteral(": ") + end.lastErrorLine;
    return text;
}

QString NoMachineRefusal(const QString& list)
{
    return QStringLiteral("no machine in the list %1: it is not a machine list").arg(LogSafeText(list));
}

QString NoMachineFromProgramRefusal(const QString& executable)
{
    return QStringLiteral("no machine in the list from \"%1\": it is not a machine list").arg(LogSafeText(executable));
}

// A folder as the journal names it: from anywhere, whatever folder the process was started in.
QString AbsoluteFolder(const QString& folder)
{
    // Empty stays empty, as deletions pass no destination; otherwise a relative folder is resolved
    // against the current directory now and given its delimiter, so the journal can be replayed
    // from any working folder.
    return folder.isEmpty() ? folder : AddSlash(QFileInfo(folder).absoluteFilePath());
}

Deletion DeletionOf(const SessionSettings& settings)
{
    // False means the trash, which is also the default FlagOf gives a document without this
    // setting.
    return settings.DeletePermanently ? Deletion::Permanent : Deletion::ToTrash;
}

QString FlagText(bool flag)
{
    return flag ? QStringLiteral("1") : QStringLiteral("0");
}

// A setting that a document written before it lacks keeps its default.
bool FlagOf(const QString& text, bool absent)
{
    // Anything but "0" reads as true: "1" and "yes" give true, "0" gives false, and an empty or
    // missing entry gives the absent default.
    return text.isEmpty() ? absent : text != QStringLiteral("0");
}

QString DeleteQuestion(const QString& listPath)
{
    // The prompt names only the list's folder, in the platform's separators.
    return QStringLiteral("Do you want to delete the generated XML file\r\nafter it's been loaded? (stored in %1)")
        .arg(QDir::toNativeSeparators(ExtractFilePath(listPath)));
}

} // namespace

ImportOutcome Session::Refuse(const QString& reason, bool stopped)
{
    // Every refusal made here is logged with an "Error: " prefix before it is returned.
    reporting_.log.AppendLine(QStringLiteral("Error: ") + reason);
    return ImportOutcome::Refused(reason, stopped);
}

std::optional<ImportOutcome> Session::GenerateList(const QString& executable, const QString& listPath,
                                                   const std::function<bool()>& shouldStop)
{
    reporting_.log.AppendLine(QStringLiteral("Generating XML, please wait.."));
    const ProgramEnd end = MameListGenerator::Generate(executable, listPath, reporting_.pump, shouldStop);
    // A stopped run carries stopped into the outcome so callers can tell it from a failure.
    if (!end.Succeeded())
        return Refuse(ProgramRefusal(executable, end), end.stopped);
    // A run that succeeded but left no file is shown to the user through a prompt instead of
    // Refuse, so this refusal is not written to the log.
    if (!FileExistsInFolder(listPath)) {
        const QString message = QStringLiteral("Error, can't find generated XML file");
        reporting_.prompts.ShowMessage(message);
        return ImportOutcome::Refused(message);
    }
    // No outcome means the generated list is at listPath and the import goes on.
    return std::nullopt;
}

ImportOutcome Session::LoadRomList(const QString& location, const std::function<bool()>& shouldStop)
{
    const bool generate = MameListGenerator::IsMameExecutable(location);
    const QString generatedList = generate ? MameListGenerator::ListPathFor(location) : QString();
    // A new list is written under a name of its own, and replaces the one the settings may
    // remember only once it has been read.
    const QString listPath = generate ? generatedList + QStringLiteral(".new") : location;
    // Removes the .new file on every way out, exceptions included; after KeepGeneratedList has
    // renamed or deleted it there is nothing left to remove, and after a failed rename this
    // removes it.
    const auto removeNewList = qScopeGuard([&] {
        if (generate)
            QFile::remove(listPath);
    });
    if (generate) {
        if (std::optional<ImportOutcome> failed = GenerateList(location, listPath, shouldStop))
            return *failed;
    }
    reporting_.log.AppendLine(QStringLiteral("Loading XML.."));
    // Read into tables of their own: a refused list leaves the loaded one in place.
    RomTable roms;
    // Parsing into locals means a throw from ParseFile or an empty result leaves romList_,
    // knowledge_ and XmlLoc as they were.
    MachineKnowledge knowledge;
    // categories_ is read while parsing, so the category table must be built before an import.
    const std::int64_t parseMs = MachineListImport::ParseFile(listPath, categories_, MachineTables{roms, knowledge},
                                                              {reporting_.log, reporting_.progress, reporting_.pump});
    // A list with no machine is refused even when it parsed; the .new file then goes with the
    // guard.
    if (roms.empty())
        return Refuse(generate ? NoMachineFromProgramRefusal(location) : NoMachineRefusal(location));

    // Asked before the tables are replaced; the answer decides what XmlLoc remembers.
    const QString remembered = generate ? KeepGeneratedList(location, listPath, generatedList) : location;
    romList_ = std::move(roms);
    knowledge_ = std::move(knowledge);
    SetXmlLoc(remembered);
    // The filtered indexes point into the old table, so they are cleared before machinesReplaced
    // reaches anyone.
    filteredRoms_.clear();
    // This overload lists the folder itself, so the match sees the folder as it is now, not an
    // earlier scan.
    quarvel::MatchRomFiles(romList_, settings_.SourceFolder, SourceExtension(), reporting_.log, reporting_.progress,
                           reporting_.pump);
    reporting_.log.AppendLine(MachineListImport::SummaryLine(OriginalCount(), CloneCount(), parseMs));
    listImported_ = true;
    // Listeners run ForgetAudits first, through the connection made in the constructor.
    emit machinesReplaced();
    return ImportOutcome::Loaded();
}

QString Session::KeepGeneratedList(const QString& executable, const QString& newList, const QString& generatedList)
{
    // A deleted list cannot be read at the next start; the emulator can run again.
    if (reporting_.prompts.AskYesNo(DeleteQuestion(generatedList))) {
        if (!QFile::remove(newList))
            reporting_.log.AppendLine(QStringLiteral("Error, can't delete tmp file: ")
                                      + LogSafeText(newList, WholeText));
        return executable;
    }
    std::error_code error;
    // The error_code overload reports failure instead of throwing; paths go through UTF-16 so
    // names outside the local code page survive.
    std::filesystem::rename(std::filesystem::path(newList.toStdU16String()),
                            std::filesystem::path(generatedList.toStdU16String()), error);
    if (!error)
        return generatedList;
    reporting_.log.AppendLine(QStringLiteral("Error, can't keep the generated XML file %1: %2")
                                  .arg(LogSafeText(generatedList, WholeText), QString::fromLocal8Bit(error.message())));
    // After a failed rename the executable is remembered, and the scope guard in LoadRomList
    // removes the .new file.
    return executable;
}

QString Session::SourceExtension() const
{
    return ArchiveExtension(settings_.SrcType);
}

bool Session::ScanSourceFolder()
{
    // Each call makes a fresh listing; RescanSourceFolder shares one between scan and match
    // instead.
    SourceArchives archives(settings_.SourceFolder, SourceExtension());
    return ScanArchives(archives);
}

bool Session::ScanArchives(SourceArchives& archives)
{
    // The flag keeps the result so the window can read it through SourceScanned.
    sourceScanned_ = quarvel::ScanSourceFolder(archives, sourceFiles_, reporting_.log, reporting_.pump);
    if (!sourceScanned_) {
        // The archives listed before belong to a folder that is not the chosen one any more.
        sourceFiles_.Clear();
        // No folder chosen is not an error; only a named folder that no longer exists is logged.
        if (!settings_.SourceFolder.isEmpty() && !FolderExists(settings_.SourceFolder))
            reporting_.log.AppendLine(QStringLiteral("Error: can't find source folder ")
                                      + LogSafeText(settings_.SourceFolder, WholeText));
    }
    return sourceScanned_;
}

void Session::MatchRomFiles()
{
    SourceArchives archives(settings_.SourceFolder, SourceExtension());
    MatchArchives(archives);
}

void Session::MatchArchives(SourceArchives& archives)
{
    // Uses the listing archives already holds, and the signal then drops audit results.
    quarvel::MatchRomFiles(romList_, archives, reporting_.log, reporting_.progress, reporting_.pump);
    emit archivesChanged();
}

QString Session::ChooseCategoriesAtStartup(CategoryListChooser& chooser, const CategoriesChoice& remembered)
{
    // The signal is sent without AssignCategories, so machines keep the categories they have.
    const QString chosen = chooser.LoadAtStartup(remembered, categories_, categoryNames_);
    emit categoriesChanged();
    return chosen;
}

bool Session::LoadCategoryList(CategoryListChooser& chooser, const QString& path)
{
    // On refusal no signal is sent and machine categories stay untouched.
    if (!chooser.LoadFile(path, categories_, categoryNames_))
        return false;
    AssignCategories();
    return true;
}

void Session::UseBuiltInCategories(CategoryListChooser& chooser)
{
    chooser.LoadBuiltIn(categories_, categoryNames_);
    AssignCategories();
}

void Session::AssignCategories()
{
    // Gives every machine of the current table its category from the table just loaded.
    categories_.AssignCategories(romList_);
    emit categoriesChanged();
}

qsizetype Session::Refilter(const RomFilterInputs& inputs)
{
    // audits_ is passed so the filter can use audit results; the count of rows let through is
    // returned.
    romFilter_.Refilter(romList_, knowledge_, categoryNames_, inputs, filteredRoms_, &audits_);
    return qsizetype(filteredRoms_.size());
}

QStringList Session::MissingArchives(std::size_t row) const
{
    QStringList names;
    // A MachineNeeds is built on each call, so it always reflects the current tables.
    for (const std::size_t missing : MachineNeeds(romList_, knowledge_).Missing(row))
        names.append(ArchiveFileName(romList_[missing]));
    return names;
}

RowIndexes Session::MachinesNeeding(const RowIndexes& chosen) const
{
    return MachineNeeds(romList_, knowledge_).PresentMachinesNeeding(chosen);
}

QString Session::ArchiveFileName(const Rom& rom) const
{
    return quarvel::ArchiveFileName(rom, SourceExtension());
}

bool Session::RecordResult(const ArchiveItem& archive, FileActionResult result, bool removesSource)
{
    // An import cannot run during an operation, but a machine is only ever written where it is
    // still the one the archive was taken for.
    if (archive.machine >= romList_.size())
        return false;
    // Example: a Copy that is Done keeps the source, so nothing changes; a Move that is Done, or
    // any action finding the source already missing, counts as gone.
    const bool gone = (result == FileActionResult::Done && removesSource) || result == FileActionResult::SourceMissing;
    // A machine whose archive was already marked absent is left alone and reported unchanged.
    if (!gone || !romList_.InDisk(archive.machine))
        return false;
    romList_.ClearArchive(archive.machine);
    return true;
}

std::unique_ptr<OperationJournal> Session::StartJournal(const QString& operation, const QString& destinationFolder,
                                                        LogSink& log) const
{
    const JournalHeader header{operation, JournalLine::Now(), AbsoluteFolder(settings_.SourceFolder),
                               AbsoluteFolder(destinationFolder)};
    // The journal constructor throws QuarvelError when it cannot be written; that is logged and
    // null returned, and callers then touch no file.
    try {
        return std::make_unique<OperationJournal>(JournalFolder::Default(), header);
    } catch (const QuarvelError& error) {
        log.AppendLine(QStringLiteral("Error: ") + error.Message());
        return nullptr;
    }
}

int Session::RunSelection(SelectionAction action, const RowIndexes& machines, const QString& destinationFolder,
                          ProgressSink& progress, CancelFlag& cancel)
{
    // A deletion records no destination folder in its journal.
    const std::unique_ptr<OperationJournal> journal = StartJournal(
        SelectionActionTitle(action), action == SelectionAction::Delete ? QString() : destinationFolder,
        reporting_.log);
    // Zero archives processed, with the reason already logged by StartJournal.
    if (!journal)
        return 0;
    JournaledActions actions(*journal, DeletionOf(settings_));
    // Set only once a journal exists; the guard clears it on every return, exceptions included.
    runningCancel_ = &cancel;
    const auto ended = qScopeGuard([this] { runningCancel_ = nullptr; });
    const ArchiveLocations locations{settings_.SourceFolder, SourceExtension(), destinationFolder};
    ArchiveItems archives;
    for (const std::size_t machine : SelectedMachines(romList_, machines))
        archives.push_back({machine, ArchiveFileName(romList_[machine])});
    bool changed = false;
    // Every action other than Copy takes the archive out of the source folder.
    const bool removesSource = action != SelectionAction::Copy;
    const int processed = RunSelectionOperation(action, archives, locations, cancel, reporting_.log, progress,
                                                reporting_.pump, actions,
                                                [&](const ArchiveItem& archive, FileActionResult result) {
                                                    // RecordResult is called before the ||, so every
                                                    // archive's result is written even after changed has
                                                    // become true.
                                                    changed = RecordResult(archive, result, removesSource) || changed;
                                                });
    // One rematch for the whole run rather than one for each archive.
    if (changed)
        ReconcileWithDisk();
    return processed;
}

void Session::ReconcileWithDisk()
{
    // Each action has written its own result back; a second spelling of a removed archive
    // (pacman.7z and PACMAN.7Z side by side) is the machine's archive now, and only the folder
    // can say so. One listing, told to nobody, settles it.
    SilentLog log;
    NoProgress progress;
    NoEventPump pump;
    // Silent sinks keep this rematch out of the log and the progress bar.
    quarvel::MatchRomFiles(romList_, settings_.SourceFolder, SourceExtension(), log, progress, pump);
    emit archivesChanged();
}

SelectionSize Session::SizeOf(const RowIndexes& machines) const
{
    return CountSelectionSize(romList_, machines);
}

BatchOutcome Session::RunBatch(BatchOperation operation, CancelFlag& cancel)
{
    // The same as the overload below, on the session's own sinks.
    return RunBatch(operation, cancel, {reporting_.log, reporting_.progress, reporting_.pump});
}

BatchOutcome Session::RunBatch(BatchOperation operation, CancelFlag& cancel, OperationReporting reporting)
{
    const ArchiveLocations locations = BatchLocations();
    const BatchOperationInfo& info = BatchOperationInfo::Of(operation);
    // Deleting batches give the journal no destination.
    const QString destination = info.Deletes() ? QString() : locations.destinationFolder;
    const std::unique_ptr<OperationJournal> journal = StartJournal(info.Title(), destination, reporting.log);
    if (!journal) {
        // A batch that could not open its journal is reported as stopped, with every count at its
        // default.
        BatchOutcome refused;
        refused.stopped = true;
        return refused;
    }
    JournaledActions actions(*journal, DeletionOf(settings_));
    batchRunning_ = true;
    runningCancel_ = &cancel;
    // The running state and its signal come before any archive is touched; the guard below undoes
    // both on every way out.
    emit batchRunningChanged(true);
    const auto ended = qScopeGuard([this] {
        runningCancel_ = nullptr;
        batchRunning_ = false;
        emit batchRunningChanged(false);
    });
    bool changed = false;
    const BatchOutcome outcome = RunBatchOperation(
        operation, BatchArchives(operation), locations, cancel, reporting.log, reporting.progress, reporting.pump,
        actions, [&](const ArchiveItem& archive, FileActionResult result) {
            // Same ordering as in RunSelection: the result is recorded before changed is read.
            changed = RecordResult(archive, result, info.RemovesFromSource()) || changed;
        });
    if (changed)
        ReconcileWithDisk();
    return outcome;
}

BatchForecast Session::ForecastBatch(BatchOperation operation) const
{
    // Built from the same archive list and locations the batch itself would use, so the forecast
    // matches a run made now.
    return BatchForecast::Of(operation, BatchArchives(operation), BatchLocations());
}

UndoOutcome Session::UndoLastOperation(CancelFlag& cancel)
{
    return UndoLastOperation(reporting_.progress, cancel);
}

UndoOutcome Session::UndoLastOperation(ProgressSink& progress, CancelFlag& cancel)
{
    const QString journal = JournalFolder::Last(JournalFolder::Default());
    // An empty path means no journal exists; the outcome is marked refused.
    if (journal.isEmpty()) {
        reporting_.log.AppendLine(QStringLiteral("Nothing to undo: no file operation has left a journal."));
        UndoOutcome nothing;
        nothing.refused = true;
        return nothing;
    }
    runningCancel_ = &cancel;
    const auto ended = qScopeGuard([this] { runningCancel_ = nullptr; });
    const UndoOutcome outcome = UndoJournal(journal, cancel, reporting_.log, progress, reporting_.pump);
    // Only an undo that restored at least one archive rematches the table.
    if (outcome.undone > 0)
        ReconcileWithDisk();
    return outcome;
}

void Session::CancelOperation()
{
    // Does nothing when no batch, selection action or undo is running.
    if (runningCancel_)
        runningCancel_->Request();
}

ArchiveItems Session::BatchArchives(BatchOperation operation) const
{
    const bool clones = BatchOperationInfo::Of(operation).walksClones;
    ArchiveItems archives;
    for (std::size_t machine = 0; machine < romList_.size(); ++machine) {
        // A clone-walking operation takes only clones, every other one only non-clones; with rows
        // 0 (original) and 1 (clone), a clone batch takes row 1.
        if (romList_[machine].IsClone() == clones)
            archives.push_back({machine, ArchiveFileName(romList_[machine])});
    }
    return archives;
}

ArchiveLocations Session::BatchLocations() const
{
    // Batches always use the output folder of the settings, unlike a selection action, which is
    // given its destination.
    return ArchiveLocations{settings_.SourceFolder, SourceExtension(), settings_.OutFolder};
}

void Session::RescanSourceFolder()
{
    SourceArchives archives(settings_.SourceFolder, SourceExtension());
    // The scan result is not checked: matching runs on the same listing even when the folder was
    // not found.
    ScanArchives(archives);
    MatchArchives(archives);
}

VersionCheckOutcome Session::CheckVersion(HttpClient& client, const QUrl& url)
{
    return quarvel::CheckVersion(client, reporting_.log, reporting_.pump, url);
}

void Session::SaveSettings(SettingsStore& store) const
{
    TLibXML2 document;
    document.WNew();
    document.WOpenNode(QStringLiteral("Settings"), QString());
    document.WAddChild(QStringLiteral("XMLLoc"), settings_.XmlLoc);
    document.WAddChild(QStringLiteral("SourceFolder"), settings_.SourceFolder);
    document.WAddChild(QStringLiteral("OutFolder"), settings_.OutFolder);
    // The source type is stored as its number, read back by SourceTypeOfNumber.
    document.WAddChildInt(QStringLiteral("SrcType"), NumberOfSourceType(settings_.SrcType));
    document.WAddChild(QStringLiteral("DeletePermanently"), FlagText(settings_.DeletePermanently));
    document.WAddChild(QStringLiteral("AskBeforeBatch"), FlagText(settings_.AskBeforeBatch));
    document.WCloseNode(QStringLiteral("Settings"));
    document.WSaveToRegistry(QString::fromLatin1(SettingsKey), QString::fromLatin1(SettingsValue), store);
}

bool Session::RestoreSettings(SettingsStore& store)
{
    TLibXML2 document;
    document.LoadFromRegistry(QString::fromLatin1(SettingsKey), QString::fromLatin1(SettingsValue), store,
                              reporting_.prompts);
    // Nodes() then counts what lies under the Settings node; zero means nothing was stored and the
    // current settings stay.
    document.SetMainNode(QStringLiteral("Settings"), false);
    if (document.Nodes() == 0)
        return false;
    document.LoadNode(1);
    // The file actions join the source folder and an archive's name as they stand: a folder
    // stored without its delimiter (an edited document) would make "/roms" and "pacman.7z" the
    // file "/romspacman.7z" beside the folder. The output folder gets its delimiter when joined.
    SessionSettings restored;
    restored.XmlLoc = document.GetItem(QStringLiteral("XMLLoc"));
    const QString sourceFolder = document.GetItem(QStringLiteral("SourceFolder"));
    restored.SourceFolder = sourceFolder.isEmpty() ? sourceFolder : AddSlash(sourceFolder);
    restored.OutFolder = document.GetItem(QStringLiteral("OutFolder"));
    // An unknown or missing number falls back to 7z archives.
    restored.SrcType =
        SourceTypeOfNumber(document.GetItemInt(QStringLiteral("SrcType"))).value_or(SourceType::SevenZip);
    restored.DeletePermanently = FlagOf(document.GetItem(QStringLiteral("DeletePermanently")), false);
    restored.AskBeforeBatch = FlagOf(document.GetItem(QStringLiteral("AskBeforeBatch")), true);
    // All settings are replaced at once, with one signal instead of one for each setter.
    settings_ = restored;
    emit settingsChanged();
    // True only for a stored list path; a remembered emulator executable is never run at start-up.
    return !settings_.XmlLoc.isEmpty() && !MameListGenerator::IsMameExecutable(settings_.XmlLoc);
}

void Session::ChangeSetting(QString& setting, const QString& value)
{
    // An unchanged value sends no signal.
    if (setting == value)
        return;
    setting = value;
    emit settingsChanged();
}

void Session::SetXmlLoc(const QString& location)
{
    ChangeSetting(settings_.XmlLoc, location);
}

void Session::SetSourceFolder(const QString& folder)
{
    // A chosen folder gets its delimiter here so the stored value joins with archive names as
    // RestoreSettings expects.
    ChangeSetting(settings_.SourceFolder, folder.isEmpty() ? folder : AddSlash(folder));
}

void Session::SetOutFolder(const QString& folder)
{
    ChangeSetting(settings_.OutFolder, folder);
}

void Session::SetSourceType(SourceType type)
{
    if (settings_.SrcType == type)
        return;
    settings_.SrcType = type;
    emit settingsChanged();
}

void Session::ChangeFlag(bool& setting, bool value)
{
    if (setting == value)
        return;
    setting = value;
    emit settingsChanged();
}

void Session::SetDeletePermanently(bool permanently)
{
    ChangeFlag(settings_.DeletePermanently, permanently);
}

void Session::SetAskBeforeBatch(bool ask)
{
    ChangeFlag(settings_.AskBeforeBatch, ask);
}

void Session::SetSettings(const SessionSettings& settings)
{
    // Each setter emits on its own, so up to six settingsChanged signals follow; no folder is
    // rescanned here.
    SetXmlLoc(settings.XmlLoc);
    SetSourceFolder(settings.SourceFolder);
    SetOutFolder(settings.OutFolder);
    SetSourceType(settings.SrcType);
    SetDeletePermanently(settings.DeletePermanently);
    SetAskBeforeBatch(settings.AskBeforeBatch);
}

} // namespace quarvel
