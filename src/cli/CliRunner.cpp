/*
 * Runs one parsed command line and turns its outcome into an exit status. Run parses the arguments
 * and hands them to RunCommand, which answers --help and --version before anything else. It then
 * runs undo and the journal listing without a list. Every other command loads a CliSession and
 * goes either to Operate for a batch operation or to one of the read-only commands. A thrown
 * CliError prints one line to stderr and ends with its own status, while any other std::exception
 * ends with the bad-input status.
 */
#include "cli/CliRunner.h"

#include "audit/AuditCache.h"
#include "audit/ContentAudit.h"
#include "audit/FixDatWriter.h"
#include "base/QuarvelError.h"
#include "cli/AuditRowWriter.h"
#include "cli/BatchPreview.h"
#include "cli/CliArguments.h"
#include "cli/CliCommandTable.h"
#include "cli/CliError.h"
#include "cli/CliHelp.h"
#include "cli/CliSession.h"
#include "cli/InterruptCancel.h"
#include "cli/JournalRowWriter.h"
#include "cli/NeedsRowWriter.h"
#include "cli/RomRowWriter.h"
#include "cli/StreamLog.h"
#include "fileops/ArchiveLocations.h"
#include "fileops/CancelFlag.h"
#include "fileops/JournalFile.h"
#include "fileops/JournalFolder.h"
#include "fileops/JournalUndo.h"
#include "files/Paths.h"
#include "text/SizeText.h"
#include "text/TextFunctions.h"

#include <cstdio>
#include <exception>

namespace quarvel {

namespace {

void Print(std::FILE* stream, const QString& text)
{
    // The text is always written as UTF-8, whatever the locale.
    std::fputs(text.toUtf8().constData(), stream);
}

// A move or copy into a folder that is not there is refused before the list is even read.
void CheckOutputFolder(const CliOptions& options, BatchOperation operation)
{
    // Deletion needs no destination, so only moves and copies check their folder.
    if (!BatchOperationInfo::Of(operation).Deletes() && !FolderExists(options.outputFolder))
        throw CliError(QStringLiteral("output folder not found: %1").arg(LogSafeText(options.outputFolder, WholeText)));
}

} // namespace

int CliRunner::Run(const QStringList& arguments)
{
    try {
        // Exceptions that are neither a CliError nor a std::exception are not caught here.
        return RunCommand(CliArguments::Parse(arguments));
    } catch (const CliError& error) {
        Print(stderr, QStringLiteral("quarvel-cli: %1\n").arg(error.Message()));
        return error.Status();
    } catch (const std::exception& error) {
        // what() is read in the local 8-bit encoding.
        Print(stderr, QStringLiteral("quarvel-cli: %1\n").arg(QString::fromLocal8Bit(error.what())));
        return CliError::BadInputStatus;
    }
}

int CliRunner::RunCommand(const CliOptions& options)
{
    // --help wins when --version is also given, and neither one needs a list or a session.
    if (options.help) {
        Print(stdout, CliHelp::UsageOf(options.command));
        return Succeeded;
    }
    if (options.version) {
        Print(stdout, CliHelp::VersionLine());
        return Succeeded;
    }
    // Undo and the journal listing read only journals, so they return before a session is built.
    if (options.command == CliCommand::Undo)
        return Undo(options);
    if (options.command == CliCommand::Journal)
        return ListJournals();
    const std::optional<BatchOperation> operation = CliCommandTable::BatchOperationOf(options.command);
    if (operation)
        CheckOutputFolder(options, *operation);
    CliSession session(options);
    session.Load();
    // Batch commands are tried before the read-only ones, and List serves any command left over.
    if (operation)
        return Operate(options, *operation, session);
    if (options.command == CliCommand::Size)
        return Size(session);
    if (options.command == CliCommand::Needs)
        return Needs(options, session);
    if (options.command == CliCommand::Audit)
        return Audit(options, session);
    return List(options, session);
}

int CliRunner::List(const CliOptions& options, CliSession& session)
{
    const RowIndexes& rows = session.Filtered(false);
    RomRowWriter writer(options.format, stdout, session.Engine().RomList(), session.Engine().Knowledge());
    for (const std::size_t machine : rows)
        writer.Write(machine);
    return Succeeded;
}

int CliRunner::Needs(const CliOptions& options, CliSession& session)
{
    const Session& engine = session.Engine();
    NeedsRowWriter writer(options.format, stdout);
    // Only machines with at least one missing archive get a row.
    for (const std::size_t machine : session.Filtered(true)) {
        const QStringList missing = engine.MissingArchives(machine);
        if (!missing.isEmpty())
            writer.Write(engine.RomList()[machine].RomFile(), missing);
    }
    return Succeeded;
}

int CliRunner::Audit(const CliOptions& options, CliSession& session)
{
    // The audit's own lines (a cache file started anew) go where the counts go, away from the rows.
    StreamLog log(stderr);
    TerminalProgress progress;
    NoEventPump pump;
    CancelFlag cancel;
    // Declared before the audit starts, it lasts until the function returns.
    const InterruptCancel interrupt(cancel);
    const AuditLevel level = options.fullAudit ? AuditLevel::Full : AuditLevel::Quick;
    Session& engine = session.Engine();
    const std::optional<std::vector<MachineAudit>> audits = engine.RunAudit(session.Filtered(true), level, cancel,
                                                                            {log, progress, pump});
    // An empty result means the audit was stopped, and the run ends with status 130 before any row
    // is written.
    if (!audits)
        throw CliError(QStringLiteral("the audit was stopped"), CliError::InterruptedStatus);
    {
        // The writer is destroyed at the block's end, before the fix dat and the counts are
        // written.
        AuditRowWriter writer(options.format, stdout);
        for (const MachineAudit& machine : *audits)
            writer.Write(engine.RomList()[machine.row].RomFile(), machine);
    }
    // A fix dat is written only when a path was given.
    if (!options.fixDatPath.isEmpty())
        FixDatWriter::Write(options.fixDatPath, *audits, engine.RomList(), engine.Knowledge());
    Print(stderr, AuditTable::CountsText(*audits) + u'\n');
    // An empty audit counts as all complete and returns Succeeded.
    const bool allComplete = std::all_of(audits->begin(), audits->end(), [](const MachineAudit& machine) {
        return machine.status == AuditStatus::Complete;
    });
    return allComplete ? Succeeded : ProblemsFound;
}

int CliRunner::Size(CliSession& session)
{
    const RomTable& machines = session.Engine().RomList();
    // The sum is kept in 64 bits. The printed line holds the exact count, a tab, then FormatSize's
    // text.
    std::int64_t total = 0;
    for (const std::size_t machine : session.Filtered(true))
        total += machines[machine].Size();
    Print(stdout, QStringLiteral("%1\t%2\n").arg(QString::number(total), FormatSize(total)));
    return Succeeded;
}

int CliRunner::Operate(const CliOptions& options, BatchOperation operation, CliSession& session)
{
    Session& engine = session.Engine();
    if (options.dryRun) {
        // A dry run prints the archives and their locations and returns without calling RunBatch.
        BatchPreview::Print(operation, engine.BatchArchives(operation), engine.BatchLocations(), stdout);
        return Succeeded;
    }
    StreamLog log(stdout);
    TerminalProgress progress;
    NoEventPump pump;
    CancelFlag cancel;
    const InterruptCancel interrupt(cancel);
    const BatchOutcome outcome = engine.RunBatch(operation, cancel, {log, progress, pump});
    // A stopped run did not do what was asked, whatever it did before.
    if (outcome.cancelled)
        return CliError::InterruptedStatus;
    // Cancellation is checked first, so an interrupted run returns 130 even when some files also
    // failed.
    return outcome.failed > 0 || outcome.stopped ? FileOperationFailed : Succeeded;
}

int CliRunner::Undo(const CliOptions& options)
{
    const QString folder = JournalFolder::Default();
    // An empty journalPath takes the newest journal in the default folder. An empty result from
    // Last means there is none to undo.
    const QString journal = options.journalPath.isEmpty() ? JournalFolder::Last(folder) : options.journalPath;
    if (journal.isEmpty())
        throw CliError(QStringLiteral("no journal to undo in %1").arg(LogSafeText(folder, WholeText)));
    StreamLog log(stdout);
    TerminalProgress progress;
    NoEventPump pump;
    CancelFlag cancel;
    const InterruptCancel interrupt(cancel);
    const UndoOutcome outcome = UndoJournal(journal, cancel, log, progress, pump);
    // A refused journal counts as bad input, and any entry left not undone gives the
    // file-operation failure.
    if (outcome.refused)
        return CliError::BadInputStatus;
    if (outcome.cancelled)
        return CliError::InterruptedStatus;
    return outcome.notUndone > 0 ? FileOperationFailed : Succeeded;
}

int CliRunner::ListJournals()
{
    JournalRowWriter writer(stdout);
    for (const QString& path : JournalFolder::Journals(JournalFolder::Default())) {
        try {
            // A journal that fails to read prints its error and the listing goes on, still ending
            // in Succeeded.
            writer.Write(JournalFile::Read(path));
        } catch (const QuarvelError& error) {
            Print(stderr, QStringLiteral("quarvel-cli: %1\n").arg(error.Message()));
        }
    }
    return Succeeded;
}

} // namespace quarvel
