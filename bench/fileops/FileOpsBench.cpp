// Moves 20,000 small archives to another folder of the same file system with "Move clone files", and
// copies 2,000 archives of 1 MB with "Copy non-clones", each next to `mv` and `cp` of the same files in
// the same run, and prints archives per second (min / median / max) for both sides. Then moves 8,000
// small archives and undoes the move's journal, round after round, and prints the milliseconds of each
// (min / median / max). Every operation writes its journal as the program does.
#include "fileops/ArchiveLocations.h"
#include "fileops/BatchOperation.h"
#include "fileops/CancelFlag.h"
#include "fileops/JournalFolder.h"
#include "fileops/JournalUndo.h"
#include "fileops/OperationJournal.h"
#include "reporting/EventPump.h"
#include "support/Options.h"
#include "support/Sinks.h"
#include "support/Timing.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

// main makes one temporary root folder and passes its path to BenchMove, BenchCopy and BenchUndo
// in that order. Each benchmark makes its own subfolders and archive files under that root, while
// every operation writes its journal to the shared root/journals folder, where UndoLast looks for
// the move just made. Timed runs go through Rate or RunInRounds. A failed run or a failed file
// write ends the program with status 1 instead of producing a figure. Both sides of a comparison
// act on the same file names, and RunBoth alternates which side goes first.
constexpr const char* Usage =
    "Usage: bench_fileops [--runs N] [--small N] [--large N] [--undo N] [--folder PATH]\n"
    "  --small N     small archives moved (default 20000)\n"
    "  --large N     archives of 1 MB copied (default 2000)\n"
    "  --undo N      small archives moved and moved back by the undo (default 8000)\n"
    "  --folder PATH where the temporary folders go (default: the system's temporary folder);\n"
    "                source, destination and journals share its file system\n";

using quarvel::bench::LastLineLog;
using quarvel::bench::NoProgress;

// Defaults that ReadOptions overrides; the three archive counts are floored at 1 there.
struct Options {
    int runs = 5;
    int small = 20000;
    int large = 2000;
    int undo = 8000;
    QString folder = QDir::tempPath();
};

struct Rates {
    double minimum;
    double median;
    double maximum;
};

// Takes the samples by value so that sorting leaves the caller's order alone; it needs at least
// one sample.
Rates RatesOf(std::vector<double> perSecond)
{
    std::sort(perSecond.begin(), perSecond.end());
    // For an even count the median is the upper middle value: with 4 sorted rates it is the one at
    // index 2.
    return {perSecond.front(), perSecond[perSecond.size() / 2], perSecond.back()};
}

// Archives per second of one timed run.
double Rate(int archives, const std::function<bool()>& run)
{
    // A steady clock keeps wall-clock changes out of the figure; for the peer tools the time
    // includes starting the process.
    const auto start = std::chrono::steady_clock::now();
    if (!run()) {
        std::fprintf(stderr, "a run failed\n");
        std::exit(1);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // For example, 20,000 archives in 0.5 s give 40,000 archives per second.
    return archives / seconds;
}

QStringList Names(int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names.append(QStringLiteral("m%1").arg(i, 5, 10, QLatin1Char('0')));
    return names;
}

bool MakeArchives(const QString& folder, const QStringList& names, qsizetype size)
{
    // One buffer of filler is reused for every file, with the file's name copied over its first
    // bytes so that no two files have the same content; the size must be at least the name's
    // length.
    QByteArray bytes(size, 'a');
    for (const QString& name : names) {
        std::memcpy(bytes.data(), name.toLatin1().constData(), std::size_t(name.size()));
        // Callers pass folders that end in '/'.
        QFile file(folder + name + QStringLiteral(".7z"));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return false;
    }
    return true;
}

QStringList ArchiveNames(const QStringList& names)
{
    QStringList files;
    for (const QString& name : names)
        files.append(name + QStringLiteral(".7z"));
    return files;
}

// The peer tool on the same files, started in the source folder so its argument list stays short.
bool RunTool(const QString& tool, const QString& from, const QString& to, const QStringList& files)
{
    QProcess process;
    process.setWorkingDirectory(from);
    // The "-t target" form lets the relative file names follow, and they resolve against the
    // working folder set above.
    process.start(tool, QStringList{QStringLiteral("-t"), to} + files);
    // Waits without a time limit; a tool that cannot start, crashes or exits with a non-zero code
    // counts as a failed run.
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Where the operations keep their journals: beside the archives, in the benchmark's own folder.
QString JournalsOf(const QString& root)
{
    // Every benchmark shares this folder, so the newest journal in it is always the one the last
    // operation wrote.
    return root + QStringLiteral("/journals");
}

bool RunOperation(quarvel::BatchOperation operation, const QStringList& names, const QString& from, const QString& to,
                  const QString& root)
{
    // Each run builds fresh cancel, log, progress and event-pump objects, so nothing carries over
    // between runs.
    quarvel::CancelFlag cancel;
    LastLineLog log;
    NoProgress progress;
    quarvel::NoEventPump pump;
    const quarvel::ArchiveLocations locations{from, QStringLiteral("7z"), to};
    quarvel::ArchiveItems archives;
    for (const QString& name : names)
        archives.push_back({archives.size(), locations.ArchiveName(name)});
    quarvel::OperationJournal journal(
        JournalsOf(root), {quarvel::BatchOperationInfo::Of(operation).Title(), quarvel::JournalLine::Now(), from, to});
    quarvel::JournaledActions actions(journal, quarvel::Deletion::ToTrash);
    const quarvel::BatchOutcome outcome = quarvel::RunBatchOperation(operation, archives, locations, cancel, log,
                                                                     progress, pump, actions);
    // The run counts as a success only if every archive was done.
    return outcome.done == names.size();
}

bool UndoLast(const QString& root, int archives)
{
    quarvel::CancelFlag cancel;
    LastLineLog log;
    NoProgress progress;
    quarvel::NoEventPump pump;
    const quarvel::UndoOutcome outcome = quarvel::UndoJournal(quarvel::JournalFolder::Last(JournalsOf(root)), cancel,
                                                              log, progress, pump);
    // Success needs every archive put back and none left behind.
    return outcome.undone == archives && outcome.notUndone == 0;
}

void EmptyFolder(const QString& folder)
{
    QDir dir(folder);
    // Removes only files, hidden ones included; subfolders stay and failed removals are ignored.
    for (const QString& file : dir.entryList(QDir::Files | QDir::Hidden))
        dir.remove(file);
}

void Print(const char* side, const Rates& rates)
{
    std::printf("  %-22s min %9.0f  median %9.0f  max %9.0f archives/s\n", side, rates.minimum, rates.median,
                rates.maximum);
}

void PrintComparison(const char* title, const char* ours, const Rates& oursRates, const char* peer,
                     const Rates& peerRates)
{
    std::printf("%s\n", title);
    Print(ours, oursRates);
    Print(peer, peerRates);
    // For example, a median of 36,000 archives/s against mv's 40,000 prints 90 %.
    std::printf("  median ratio: %.0f %% of %s (target: at least 80 %%)\n", 100.0 * oursRates.median / peerRates.median,
                peer);
}

// Runs both sides once, taking turns at going first so that neither always meets the disk as the other
// left it.
void RunBoth(int run, const std::function<void()>& ours, const std::function<void()>& peer)
{
    // Run 0 starts with ours, run 1 with the peer, and so on.
    if (run % 2 == 0) {
        ours();
        peer();
    } else {
        peer();
        ours();
    }
}

// Each side moves every archive to the other folder, so one side's run sets up the other's.
void BenchMove(const Options& options, const QString& root)
{
    const QString left = root + QStringLiteral("/move-a/");
    const QString right = root + QStringLiteral("/move-b/");
    QDir().mkpath(left);
    QDir().mkpath(right);
    const QStringList names = Names(options.small);
    const QStringList files = ArchiveNames(names);
    if (!MakeArchives(left, names, 2048)) {
        std::fprintf(stderr, "cannot write the small archives\n");
        std::exit(1);
    }
    std::vector<double> ours;
    std::vector<double> peer;
    QString from = left;
    // Both lambdas share from and to by reference. Run 0 with ours first: ours moves a to b and
    // swaps; mv moves b to a and swaps back. Run 1 with mv first: mv moves a to b, then ours moves
    // b to a.
    QString to = right;
    for (int run = 0; run < options.runs; ++run) {
        RunBoth(
            run,
            [&] {
                // Flushes pending writes first so that this side does not pay for the other side's
                // work.
                sync();
                // The timed part includes writing the journal.
                ours.push_back(Rate(options.small, [&] {
                    return RunOperation(quarvel::BatchOperation::MoveClones, names, from, to, root);
                }));
                std::swap(from, to);
            },
            [&] {
                sync();
                peer.push_back(Rate(options.small, [&] { return RunTool(QStringLiteral("mv"), from, to, files); }));
                std::swap(from, to);
            });
    }
    // snprintf cuts the title short rather than overrunning the buffer.
    char title[128];
    std::snprintf(title, sizeof title, "move %d archives of 2 KB within one file system, %d runs each", options.small,
                  options.runs);
    PrintComparison(title, "\"Move clone files\"", RatesOf(ours), "mv", RatesOf(peer));
}

void BenchCopy(const Options& options, const QString& root)
{
    const QString source = root + QStringLiteral("/copy-source/");
    const QString oursOut = root + QStringLiteral("/copy-ours/");
    const QString peerOut = root + QStringLiteral("/copy-cp/");
    // Each side copies into its own output folder, and the same source files feed both.
    for (const QString& folder : {source, oursOut, peerOut})
        QDir().mkpath(folder);
    const QStringList names = Names(options.large);
    const QStringList files = ArchiveNames(names);
    if (!MakeArchives(source, names, 1024 * 1024)) {
        std::fprintf(stderr, "cannot write the 1 MB archives\n");
        std::exit(1);
    }
    std::vector<double> ours;
    std::vector<double> peer;
    for (int run = 0; run < options.runs; ++run) {
        RunBoth(
            run,
            [&] {
                // Emptied before the timing starts, so each copy writes new files instead of
                // overwriting old ones.
                EmptyFolder(oursOut);
                sync();
                ours.push_back(Rate(options.large, [&] {
                    return RunOperation(quarvel::BatchOperation::CopyOriginals, names, source, oursOut, root);
                }));
            },
            [&] {
                EmptyFolder(peerOut);
                sync();
                peer.push_back(
                    Rate(options.large, [&] { return RunTool(QStringLiteral("cp"), source, peerOut, files); }));
            });
    }
    char title[128];
    std::snprintf(title, sizeof title, "copy %d archives of 1 MB within one file system, %d runs each", options.large,
                  options.runs);
    PrintComparison(title, "\"Copy non-clones\"", RatesOf(ours), "cp", RatesOf(peer));
}

void Check(bool succeeded)
{
    if (!succeeded) {
        std::fprintf(stderr, "a run failed\n");
        std::exit(1);
    }
}

// Every round moves the archives and then undoes that move's journal, which puts them back for the next.
void BenchUndo(const Options& options, const QString& root)
{
    const QString source = root + QStringLiteral("/undo-source/");
    const QString output = root + QStringLiteral("/undo-output/");
    QDir().mkpath(source);
    QDir().mkpath(output);
    const QStringList names = Names(options.undo);
    if (!MakeArchives(source, names, 2048)) {
        std::fprintf(stderr, "cannot write the small archives\n");
        std::exit(1);
    }
    // The samples follow the order of the timed steps: index 0 is the move and index 1 is the
    // undo, which is what the labels below and the ratio rely on.
    const std::vector<quarvel::bench::Samples> samples = quarvel::bench::RunInRounds(
        options.runs, {quarvel::bench::Timed([&] {
                           sync();
                           Check(RunOperation(quarvel::BatchOperation::MoveClones, names, source, output, root));
                       }),
                       quarvel::bench::Timed([&] {
                           sync();
                           // The undo finds the journal the move just wrote, and it must put back
                           // all options.undo archives.
                           Check(UndoLast(root, options.undo));
                       })});
    std::printf("move %d archives of 2 KB within one file system, then undo the move, %d rounds\n", options.undo,
                options.runs);
    const char* const sides[] = {"\"Move clone files\"", "undo of the move"};
    for (std::size_t i = 0; i < samples.size(); ++i)
        std::printf("  %-22s min %9.1f  median %9.1f  max %9.1f ms\n", sides[i], samples[i].Min(), samples[i].Median(),
                    samples[i].Max());
    // Undo over move: a figure of 2 means the undo took twice as long.
    quarvel::bench::PrintRatio("median undo / median move", samples[1], samples[0]);
}

Options ReadOptions(const quarvel::bench::Options& command)
{
    Options options;
    options.runs = command.Runs(options.runs);
    // A value that is not a number converts to 0 and is then raised to 1.
    options.small = std::max(1, command.Value(QStringLiteral("--small"), QString::number(options.small)).toInt());
    options.large = std::max(1, command.Value(QStringLiteral("--large"), QString::number(options.large)).toInt());
    options.undo = std::max(1, command.Value(QStringLiteral("--undo"), QString::number(options.undo)).toInt());
    options.folder = command.Value(QStringLiteral("--folder"), options.folder);
    return options;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const quarvel::bench::Options command(application.arguments(), Usage);
    if (command.AnswerHelp())
        return 0;
    const Options options = ReadOptions(command);
    // QTemporaryDir replaces the XXXXXX with random characters and removes the folder and its
    // contents when it goes out of scope.
    QTemporaryDir root(options.folder + QStringLiteral("/bench_fileops-XXXXXX"));
    if (!root.isValid()) {
        std::fprintf(stderr, "cannot make a temporary folder in %s\n", qPrintable(options.folder));
        return 1;
    }
    BenchMove(options, root.path());
    BenchCopy(options, root.path());
    BenchUndo(options, root.path());
    return 0;
}
