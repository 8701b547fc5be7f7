/*
 * Sets up a Session from the command-line options and then filters its machines the way the Roms
 * List page would. Load must run before Filtered. It checks the source folder, builds or replaces
 * the categories, imports the list and only then reads the folders files, because those are
 * matched against the loaded RomList. Each QuarvelError the engine raises on the way becomes a
 * CliError with the same message. The folders files leave rowsInFolders_, which every later filter
 * receives as its onlyRows mask.
 */
#include "cli/CliSession.h"

#include "base/QuarvelError.h"
#include "catalogue/MachineFolderFile.h"
#include "cli/CliError.h"
#include "cli/InterruptCancel.h"
#include "fileops/CancelFlag.h"
#include "files/Paths.h"
#include "romfolder/FolderListing.h"
#include "text/TextFunctions.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <functional>

namespace quarvel {

namespace {

// The ":/" prefix names a path in the Qt resources built into the program, so the list is read
// from the binary and not from disk.
const char* const BuiltInCategories = ":/genres";

QByteArray BuiltInCategoryList()
{
    QFile resource(QString::fromLatin1(BuiltInCategories));
    if (!resource.open(QIODevice::ReadOnly))
        throw CliError(QStringLiteral("the built-in category list is missing from this build"));
    return resource.readAll();
}

} // namespace

// session_ is given references to log_, progress_, pump_ and prompts_. This works only because
// those members are declared, and so constructed, before it. options_ is kept as a reference, so
// the CliOptions passed in must outlive this object. A source type number that SourceTypeOfNumber
// does not know falls back to SevenZip.
CliSession::CliSession(const CliOptions& options)
    : options_(options)
    , session_(Reporting{log_, progress_, pump_, prompts_})
{
    // Nobody is there to answer a question before a run: the command line shows what it would do with --dry-run.
    session_.SetSettings(SessionSettings{options.listPath, options.sourceFolder, options.outputFolder,
                                         SourceTypeOfNumber(options.sourceType).value_or(SourceType::SevenZip),
                                         options.permanent, false});
}

void CliSession::Load()
{
    CheckSourceFolder();
    LoadCategories();
    // LoadFolderFiles reads RomList, so the list has to be loaded first.
    LoadList();
    LoadFolderFiles();
}

void CliSession::CheckSourceFolder() const
{
    // Without a folder every machine is listed as absent.
    if (options_.sourceFolder.isEmpty())
        return;
    if (!FolderExists(options_.sourceFolder))
        throw CliError(
            QStringLiteral("source folder not found: %1").arg(LogSafeText(options_.sourceFolder, WholeText)));
    // The match takes a folder it cannot list for an empty one, and every machine would be absent.
    const FolderListing listing(options_.sourceFolder);
    if (!listing.IsOpen())
        throw CliError(FolderErrorLine(options_.sourceFolder, listing.OpenError()));
}

void CliSession::LoadCategories()
{
    try {
        // An empty --categories path uses the built-in list; any other path replaces it with that
        // file.
        if (options_.categoriesPath.isEmpty())
            session_.BuildCategories(BuiltInCategoryList());
        else
            session_.ReplaceCategories(options_.categoriesPath);
    } catch (const QuarvelError& error) {
        throw CliError(error.Message());
    }
}

void CliSession::LoadList()
{
    const QFileInfo list(options_.listPath);
    // Checked before the import, so a missing or unreadable list gets this message rather than the
    // engine's.
    if (!list.isFile() || !list.isReadable())
        throw CliError(QStringLiteral("cannot read the list %1").arg(LogSafeText(options_.listPath, WholeText)));
    // Ctrl-C or SIGTERM ends an emulator that writes its list; a list being read is read to its end.
    CancelFlag stop;
    const InterruptCancel interrupt(stop);
    ImportOutcome outcome;
    try {
        // LoadRomList polls the lambda, which reports whether SIGINT or SIGTERM has set the flag
        // since InterruptCancel installed its handlers.
        outcome = session_.LoadRomList(options_.listPath, [&stop] { return stop.IsRequested(); });
    } catch (const QuarvelError& error) {
        throw CliError(error.Message());
    }
    // The stop is tested before loaded, so an interrupted import ends with InterruptedStatus and
    // not the plain refusal.
    if (outcome.stopped)
        throw CliError(outcome.refusal, CliError::InterruptedStatus);
    if (!outcome.loaded)
        throw CliError(outcome.refusal);
}

void CliSession::LoadFolderFiles()
{
    const RomTable& roms = session_.RomList();
    // folderFiles and folderSections are read at the same index, one section per folders file.
    for (qsizetype i = 0; i < options_.folderFiles.size(); ++i) {
        std::vector<bool> rows;
        try {
            rows = MachineFolderFile::RowsInFolder(options_.folderFiles[i], options_.folderSections[i], roms);
        } catch (const QuarvelError& error) {
            throw CliError(error.Message());
        }
        // The first file's rows are taken as they are, and each later file narrows them with a
        // logical AND. A machine is kept only if every folders file holds it: [1,1,0] and [1,0,1]
        // give [1,0,0].
        if (rowsInFolders_.empty())
            rowsInFolders_ = std::move(rows);
        else
            std::transform(rows.begin(), rows.end(), rowsInFolders_.begin(), rowsInFolders_.begin(),
                           std::logical_and<>());
    }
}

const RowIndexes& CliSession::Filtered(bool presentOnly)
{
    // Each call refilters the session from scratch with the current options, so presentOnly from
    // one call does not carry into the next.
    session_.Refilter(FilterInputs(presentOnly));
    return session_.FilteredRoms();
}

RomFilterInputs CliSession::FilterInputs(bool presentOnly) const
{
    RomFilterInputs inputs;
    inputs.text = options_.filterText;
    inputs.showClones = !options_.noClones;
    // Either the caller or --present restricts the result to machines on disk.
    inputs.onlyPresent = presentOnly || options_.present;
    inputs.kind = options_.kinds;
    inputs.onlyRows = rowsInFolders_;
    ChooseCategories(inputs);
    return inputs;
}

void CliSession::ChooseCategories(RomFilterInputs& inputs) const
{
    const QStringList& names = session_.CategoryNames().Lines();
    const QString missing = QString::fromLatin1(MissingCategory);
    for (const QString& wanted : options_.categories) {
        // Every name is validated before any is chosen, so one unknown name throws and nothing is
        // filtered. The missing-category name is accepted even though it is not a listed category.
        if (wanted != missing && !names.contains(wanted))
            throw CliError(QStringLiteral("unknown category \"%1\"").arg(wanted));
    }
    // No --category at all shows every category and the uncategorised machines too.
    const bool all = options_.categories.isEmpty();
    inputs.showUncategorised = all || options_.categories.contains(missing);
    // shownCategories gets one flag per name, in CategoryNames order. With names A, B, C and
    // --category B it becomes [false, true, false], and showUncategorised is false.
    for (const QString& name : names)
        inputs.shownCategories.push_back(all || options_.categories.contains(name));
}

} // namespace quarvel
