#pragma once

#include "audit/AuditStatus.h"
#include "audit/AuditTable.h"
#include "catalogue/CategoryTable.h"
#include "catalogue/MachineKnowledge.h"
#include "catalogue/RomTable.h"
#include "fileops/ArchiveItem.h"
#include "fileops/ArchiveLocations.h"
#include "fileops/BatchForecast.h"
#include "fileops/BatchOperation.h"
#include "fileops/JournalUndo.h"
#include "fileops/JournaledActions.h"
#include "fileops/SelectionOperation.h"
#include "reporting/OperationReporting.h"
#include "reporting/Reporting.h"
#include "romlist/RomFilter.h"
#include "romlist/RomFilterInputs.h"
#include "session/ImportOutcome.h"
#include "session/SessionSettings.h"
#include "text/StringList.h"
#include "version/VersionCheck.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace quarvel {

class CategoryListChooser;
class OperationJournal;
class SettingsStore;
class SourceArchives;
struct CategoriesChoice;

// The program without its window: the machine tables and name lists, the settings, and
// the operations over them in the order the program runs them. The window and the command
// line each drive one; neither keeps a copy of what it holds, and both give the same results.
// It says when anything changes, so that whatever shows it redraws; every archive action
// writes its result back into the machines at once, so the tables always tell what is on disk.
class Session : public QObject {
    Q_OBJECT

public:
    static constexpr const char* SettingsKey = "Software\\Quarvel";
    static constexpr const char* SettingsValue = "Settings";

    explicit Session(Reporting reporting);

    // Builds the category table from its zlib-compressed list and logs the time taken.
    void BuildCategories(const QByteArray& compressedList);
    // Builds the category table from a list file the user keeps, in either format, and logs
    // the load; throws the QuarvelError of CategoryListFile::Load when the file is refused.
    void ReplaceCategories(const QString& path);

    // Imports the machine list at location, running the emulator first when it names one, and
    // matches it against the source folder; location becomes Settings().XmlLoc. A list without
    // a machine, an emulator run that fails or is stopped (shouldStop answers true) and a
    // generated list that is missing are refused: the tables and the settings stay as they
    // were, and the reason is logged. Throws the QuarvelError of a list that cannot be read.
    ImportOutcome LoadRomList(const QString& location, const std::function<bool()>& shouldStop = {});

    // Lists the archives of the source folder. A chosen folder that is missing is logged as an
    // error; then, as when none is chosen, the list is emptied, SourceScanned turns false and
    // the result is false.
    bool ScanSourceFolder();
    // Marks which machines of RomList have an archive in the source folder.
    void MatchRomFiles();
    // Both passes over one listing, after the source folder or type changed.
    void RescanSourceFolder();

    // Builds the category table at start-up from the remembered choice, a list found in the
    // usual places, or the built-in list; returns the list file in use, empty for the built-in.
    QString ChooseCategoriesAtStartup(CategoryListChooser& chooser, const CategoriesChoice& remembered);
    // Replaces the category table by a list file's and gives every machine its new category;
    // false, with the reason logged and the table kept, when the file is refused.
    bool LoadCategoryList(CategoryListChooser& chooser, const QString& path);
    // Replaces the category table by the built-in list's and gives every machine its category.
    void UseBuiltInCategories(CategoryListChooser& chooser);

    // Rebuilds FilteredRoms, the indexes of the machines of RomList the filter lets through.
    qsizetype Refilter(const RomFilterInputs& inputs);
    // The file actions of the list's context menu over machines of RomList, until the end of the
    // selection or a cancel request. Like a batch, each writes a journal of what it did under
    // JournalFolder::Default(), and touches nothing when that journal cannot be written.
    int RunSelection(SelectionAction action, const RowIndexes& machines, const QString& destinationFolder,
                     ProgressSink& progress, CancelFlag& cancel);
    // The total size of the machines whose archive is present.
    SelectionSize SizeOf(const RowIndexes& machines) const;

    // Deletes (to the trash unless the settings say permanently), moves or copies the archives of
    // the clones or the originals, from the source folder to the output folder of the settings,
    // until the end of the list or a cancel request; reports on the session's own sinks, or on
    // those given. Writes a journal of what it did, and touches nothing when it cannot.
    BatchOutcome RunBatch(BatchOperation operation, CancelFlag& cancel);
    BatchOutcome RunBatch(BatchOperation operation, CancelFlag& cancel, OperationReporting reporting);
    // What the batch would do now, read from the folders: the figures of a dry run.
    BatchForecast ForecastBatch(BatchOperation operation) const;
    // Reverses the newest journal (see UndoJournal), logging on the session's log, then matches
    // the machines against the source folder again. Logs that there is nothing to undo when no
    // operation has left a journal. Reports progress on the session's own sink, or on the one given.
    UndoOutcome UndoLastOperation(CancelFlag& cancel);
    UndoOutcome UndoLastOperation(ProgressSink& progress, CancelFlag& cancel);
    // Audits the archives of the machines of rows (indexes into RomList) at level, through the
    // cache under the user's cache folder, and keeps each machine's result until the machines or
    // their archives change. Nothing, and the results before kept, when cancel stopped it.
    std::optional<std::vector<MachineAudit>> RunAudit(const RowIndexes& rows, AuditLevel level, CancelFlag& cancel,
                                                      OperationReporting reporting);
    // The window's audit: every present machine, on the session's own sinks, between a line that
    // says how many and one with the counts ("Audit done: complete: 3, …") or "Audit stopped.".
    bool AuditPresentMachines(AuditLevel level, CancelFlag& cancel);
    // The machines of RomList whose archive is in the source folder, in list order.
    RowIndexes PresentRows() const;
    const AuditTable& Audits() const { return audits_; }
    // The archives a batch walks, in list order, and where it finds and puts them.
    ArchiveItems BatchArchives(BatchOperation operation) const;
    ArchiveLocations BatchLocations() const;
    bool BatchRunning() const { return batchRunning_; }
    // Whether a batch or a selection action runs; only its events' handlers can see one.
    bool OperationRunning() const { return runningCancel_ != nullptr; }
    // Stops the running batch or selection action before its next archive.
    void CancelOperation();

    // Asks the maker's server at url for the newest release's number and logs the answer,
    // pumping while it waits.
    VersionCheckOutcome CheckVersion(HttpClient& client, const QUrl& url);

    // Writes the settings as their eight-line document into the store.
    void SaveSettings(SettingsStore& store) const;
    // Reads the settings back from the store, those a document written before them lacks at their
    // defaults; true when they name a list to import now (only a list is imported at start-up,
    // never a program).
    bool RestoreSettings(SettingsStore& store);

    const SessionSettings& Settings() const { return settings_; }
    void SetXmlLoc(const QString& location);
    // A chosen folder ends with its delimiter; no folder stays empty.
    void SetSourceFolder(const QString& folder);
    void SetOutFolder(const QString& folder);
    void SetSourceType(SourceType type);
    void SetDeletePermanently(bool permanently);
    void SetAskBeforeBatch(bool ask);
    void SetSettings(const SessionSettings& settings);
    // The archive extension of the source type, without its dot.
    QString SourceExtension() const;

    // Facts the window's controls follow. SourceScanned tells whether the last scan found its folder.
    bool SourceScanned() const { return sourceScanned_; }
    bool ListImported() const { return listImported_; }

    const StringList& CategoryNames() const { return categoryNames_; }
    const CategoryTable& Categories() const { return categories_; }
    const RomTable& RomList() const { return romList_; }
    // What the list says of each machine of RomList beyond its record, row for row.
    const MachineKnowledge& Knowledge() const { return knowledge_; }
    // The file names of the archives the machine at row needs that are not in the source folder.
    QStringList MissingArchives(std::size_t row) const;
    // The present machines, other than those chosen, that need an archive of one chosen.
    RowIndexes MachinesNeeding(const RowIndexes& chosen) const;
    const RowIndexes& FilteredRoms() const { return filteredRoms_; }
    // How many machines of RomList are clones, and how many are not.
    qsizetype CloneCount() const;
    qsizetype OriginalCount() const;
    const StringList& SourceFiles() const { return sourceFiles_; }

signals:
    // A new list replaced every machine: indexes into RomList taken before mean nothing now.
    void machinesReplaced();
    // Machines gained or lost their archive, or their archive's name or size changed.
    void archivesChanged();
    // The category table and every machine's category changed.
    void categoriesChanged();
    void settingsChanged();
    // A batch started or ended; while it runs, its cancel flag is the only way to stop it.
    void batchRunningChanged(bool running);
    // An audit gave new results, or the results were dropped because the archives changed.
    void auditsChanged();

private:
    void AssignCategories();
    void ForgetAudits();
    // The two passes over the source folder, reading the listing archives holds or makes.
    bool ScanArchives(SourceArchives& archives);
    void MatchArchives(SourceArchives& archives);
    // Runs the emulator; the outcome of a failed run, or nothing when the generated list is
    // there to read at listPath.
    std::optional<ImportOutcome> GenerateList(const QString& executable, const QString& listPath,
                                              const std::function<bool()>& shouldStop);
    ImportOutcome Refuse(const QString& reason, bool stopped = false);
    // Deletes the new list or gives it the generated list's name, as the user chooses; returns
    // what the settings remember: the list kept, or else the executable.
    QString KeepGeneratedList(const QString& executable, const QString& newList, const QString& generatedList);
    // The archive's name in the source folder: the one the match found, else the machine's own.
    QString ArchiveFileName(const Rom& rom) const;
    // Writes what became of one archive back into its machine; true when that changed it.
    bool RecordResult(const ArchiveItem& archive, FileActionResult result, bool removesSource);
    void ChangeSetting(QString& setting, const QString& value);
    // Matches the machines against the source folder again, without a word, after archives moved.
    void ReconcileWithDisk();
    // The journal of an operation about to start, or nothing, with the reason logged, when it
    // cannot be written: the operation must then touch nothing.
    std::unique_ptr<OperationJournal> StartJournal(const QString& operation, const QString& destinationFolder,
                                                   LogSink& log) const;
    void ChangeFlag(bool& setting, bool value);

    Reporting reporting_;
    SessionSettings settings_;
    bool sourceScanned_ = false;
    bool listImported_ = false;
    bool batchRunning_ = false;
    // The cancel flag of the batch or selection action that runs, if one does.
    CancelFlag* runningCancel_ = nullptr;

    // The shared lists, created in this order and emptied in the reverse order.
    StringList sourceFiles_;
    StringList categoryNames_;

    RomTable romList_;
    MachineKnowledge knowledge_;
    RowIndexes filteredRoms_;
    CategoryTable categories_;
    RomFilter romFilter_;
    AuditTable audits_;
};

} // namespace quarvel
