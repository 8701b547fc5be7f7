// Times the content audit over a folder of real-looking zip and 7z archives made once by the 7z
// command, each side against a floor measured in the same rounds: the quick audit with an empty
// cache against opening every archive and reading its last 64 KiB; the quick audit with a warm
// cache against listing the folders with their sizes; and the full audit, which decompresses every
// entry, against "7zz t" over the same archives.
#include "archives/Crc32.h"
#include "audit/AuditCache.h"
#include "audit/ContentAudit.h"
#include "catalogue/CategoryTable.h"
#include "catalogue/MachineListImport.h"
#include "fileops/CancelFlag.h"
#include "reporting/EventPump.h"
#include "romfolder/SourceFolder.h"
#include "support/Floor.h"
#include "support/Options.h"
#include "support/Sinks.h"
#include "support/Timing.h"
#include "text/TextLines.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <numeric>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace quarvel;

// The figures in this text restate DefaultArchives, LargeArchives and MadeBy7z; the code reads
// only the constants.
constexpr const char* Usage =
    "Usage: bench_audit [--runs N] [--archives N] [--large]\n"
    "  Makes N archives (2000 unless told; 15000 with --large), half zip and half 7z, for a synthetic\n"
    "  list of N/2 machines of one to eight ROMs of 2 to 96 KiB each: the first 256 of each type with\n"
    "  the 7z command of the 7zip package, the rest as copies of those under names of their own, which\n"
    "  the list gives the same ROMs. Then times, in interleaved rounds:\n"
    "    the quick audit with an empty cache against opening every archive and reading its last 64 KiB;\n"
    "    the quick audit with a warm cache against listing both folders with the files' sizes;\n"
    "    the full audit against \"7zz t\" over the same archives.\n"
    "  --archives N   how many archives to make\n"
    "  --large        15000 archives\n";

constexpr int DefaultArchives = 2000;
constexpr int LargeArchives = 15000;
// Counted per type: MakeArchives runs once for zip and once for 7z, so up to 512 archives in all
// go through 7z.
constexpr int MadeBy7z = 256;

// Looks for "7zz" before "7z" on the PATH; an empty result makes main stop with 1.
QString SevenZipProgram()
{
    for (const QString& name : {QStringLiteral("7zz"), QStringLiteral("7z")}) {
        const QString found = QStandardPaths::findExecutable(name);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

// One ROM: its file name inside the archive and its contents.
struct RomFile {
    QString name;
    QByteArray bytes;
};

// The ROMs of one of the templates: data that compresses about as well as real code and
// graphics (short runs repeated among noise), of sizes that differ from ROM to ROM.
std::vector<RomFile> TemplateRoms(int index)
{
    std::vector<RomFile> roms;
    // The seed depends only on index, so every call with the same index returns the same ROMs;
    // ListOf, MakeArchives and UnpackedBytes each call it anew and rely on getting identical
    // bytes, which is what makes the list's sizes, CRCs and SHA-1s match the archives.
    quint32 seed = 2166136261u ^ quint32(index * 7919);
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        // Only the upper bits of each step are returned.
        return seed >> 8;
    };
    // One to eight ROMs per template.
    const int count = 1 + int(next() % 8);
    for (int i = 0; i < count; ++i) {
        // From 2048 bytes up to just under 96 KiB.
        const qsizetype size = 2048 + qsizetype(next() % (94 * 1024));
        QByteArray bytes(size, Qt::Uninitialized);
        for (qsizetype at = 0; at < size;) {
            // Runs of 8 to 31 bytes, cut short at the end of the ROM.
            const qsizetype run = std::min<qsizetype>(size - at, 8 + qsizetype(next() % 24));
            // Repeats need 64 earlier bytes to copy from; past that, about half of the runs
            // repeat.
            const bool repeat = at >= 64 && next() % 2 == 0;
            for (qsizetype b = 0; b < run; ++b)
                bytes[at + b] = repeat ? bytes[at + b - 64] : char(next());
            at += run;
        }
        roms.push_back({QStringLiteral("rom%1.bin").arg(i), bytes});
    }
    return roms;
}

QString MachineName(int machine)
{
    // Five digits with zeros in front: machine 7 becomes "m00007".
    return QStringLiteral("m%1").arg(machine, 5, 10, QLatin1Char('0'));
}

// Builds the ROM tags of all 256 templates once, then gives machine n the tags of template n %
// 256, the same template whose archive MakeArchives makes or copies for that machine.
QString ListOf(int machines)
{
    QString list = QStringLiteral("<mame>\n");
    std::vector<QString> romTags(MadeBy7z);
    for (int t = 0; t < MadeBy7z; ++t) {
        for (const RomFile& rom : TemplateRoms(t))
            romTags[t] += QStringLiteral("<rom name=\"%1\" size=\"%2\" crc=\"%3\" sha1=\"%4\"/>")
                              .arg(rom.name)
                              .arg(rom.bytes.size())
                              .arg(Crc32(rom.bytes), 8, 16, QLatin1Char('0'))
                              .arg(QString::fromLatin1(
                                  QCryptographicHash::hash(rom.bytes, QCryptographicHash::Sha1).toHex()));
    }
    for (int machine = 0; machine < machines; ++machine)
        list += QStringLiteral("<machine name=\"%1\"><description>Machine %1</description>%2</machine>\n")
                    .arg(MachineName(machine), romTags[machine % MadeBy7z]);
    return list + QStringLiteral("</mame>\n");
}

bool Make7zArchive(const QString& program, const QString& files, const QString& path, bool zip)
{
    QProcess process;
    process.setWorkingDirectory(files);
    // Unlike bench_archive_directory's call, -bso0 also sends 7z's standard output nowhere.
    process.start(program, {QStringLiteral("a"), QStringLiteral("-bd"), QStringLiteral("-bso0"),
                            zip ? QStringLiteral("-tzip") : QStringLiteral("-t7z"), path, QStringLiteral(".")});
    return process.waitForFinished(-1) && process.exitCode() == 0;
}

// Archives changed a moment ago are not cached: these are made an hour old.
bool Settle(const QString& path)
{
    QFile file(path);
    // Opening the file first is required for setFileTime; failing either step returns false, and
    // MakeArchives then gives up.
    return file.open(QIODevice::ReadWrite)
           && file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600), QFileDevice::FileModificationTime);
}

// Makes root/zip or root/7z holding one archive per machine, named after it (m00000.zip), so the
// folder matches the names ListOf gives.
bool MakeArchives(const QString& program, const QString& root, int machines, const QString& extension)
{
    const QString folder = root + u'/' + extension;
    QDir().mkpath(folder);
    const QString files = root + QStringLiteral("/files");
    for (int machine = 0; machine < machines; ++machine) {
        const QString path = folder + u'/' + MachineName(machine) + u'.' + extension;
        bool made = false;
        if (machine < MadeBy7z) {
            // The staging folder is emptied so one template's ROMs never end up in the next
            // archive.
            QDir(files).removeRecursively();
            QDir().mkpath(files);
            for (const RomFile& rom : TemplateRoms(machine)) {
                QFile file(files + u'/' + rom.name);
                // A ROM that cannot be written is left out of the archive.
                if (file.open(QIODevice::WriteOnly))
                    file.write(rom.bytes);
            }
            made = Make7zArchive(program, files, path, extension == QStringLiteral("zip"));
        } else {
            // A copy of the archive of template machine % 256, of the same type, which holds
            // exactly the ROMs that ListOf gives this machine.
            made = QFile::copy(folder + u'/' + MachineName(machine % MadeBy7z) + u'.' + extension, path);
        }
        // Copies are settled too, so every archive, made or copied, carries the same hour-old
        // time.
        if (!made || !Settle(path)) {
            std::fprintf(stderr, "could not make %s\n", qPrintable(path));
            return false;
        }
    }
    return true;
}

// The list as the program holds it, matched to one folder of archives.
class Collection {
public:
    // Parses the list into machines_ and knowledge_, then matches the archives in the folder to
    // them, and only then fills rows_ with 0..n-1 so an audit covers every machine; the order is
    // needed because the match and the rows both read the parsed tables.
    Collection(const QString& listText, const QString& folder, const QString& extension)
        : folder_(folder + u'/')
        , extension_(extension)
    {
        TextLines lines;
        lines.SetText(listText);
        CategoryTable categories;
        MachineListImport::Parse(lines, categories, MachineTables{machines_, knowledge_}, {log_, progress_, pump_});
        MatchRomFiles(machines_, folder_, extension_, log_, progress_, pump_);
        rows_.resize(machines_.size());
        std::iota(rows_.begin(), rows_.end(), std::size_t(0));
    }

    // The audits' statuses counted, complete first.
    std::vector<int> Audit(AuditLevel level, AuditCache* cache)
    {
        const SourceType type = extension_ == QStringLiteral("zip") ? SourceType::Zip : SourceType::SevenZip;
        const ContentAudit audit({machines_, knowledge_, folder_, extension_}, ReaderOf(type, level), level, cache);
        // An empty result is counted as no audits: every count stays 0.
        const std::optional<std::vector<MachineAudit>> audits = audit.Run(rows_, {log_, progress_, pump_}, cancel_);
        // One counter per status word, indexed by the status's numeric value.
        std::vector<int> counts(std::size(AuditStatusWords), 0);
        for (const MachineAudit& machine : audits.value_or(std::vector<MachineAudit>{}))
            ++counts[std::size_t(machine.status)];
        return counts;
    }

    // One path per machine, built from its RomFile name, the folder and the extension.
    QStringList ArchivePaths() const
    {
        QStringList paths;
        for (const Rom& machine : machines_)
            paths.append(folder_ + machine.RomFile() + u'.' + extension_);
        return paths;
    }

    const QString& Folder() const { return folder_; }

private:
    QString folder_;
    QString extension_;
    RomTable machines_;
    MachineKnowledge knowledge_;
    RowIndexes rows_;
    bench::LastLineLog log_;
    bench::NoProgress progress_;
    NoEventPump pump_;
    CancelFlag cancel_;
};

// The warm cache's floor: it reads only the directory listing and each file's size, and hands the
// summed sizes to Keep.
void ListWithSizes(const QString& folder)
{
    qint64 bytes = 0;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files))
        bytes += file.size();
    bench::Keep(bytes);
}

void TestWith7z(const QString& program, const QString& folder, const QString& extension)
{
    QProcess process;
    // The wildcard tests every archive of one type in the folder; -bso0 and -bsp0 silence output
    // and progress, and a failure is only reported, never ends the run.
    process.start(program, {QStringLiteral("t"), QStringLiteral("-bso0"), QStringLiteral("-bsp0"),
                            folder + QStringLiteral("*.") + extension});
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        std::fprintf(stderr, "7z t failed on %s\n", qPrintable(folder));
}

// Regenerates every template to sum one type's unpacked size; main doubles it for both types.
qint64 UnpackedBytes(int machines)
{
    qint64 bytes = 0;
    for (int machine = 0; machine < machines; ++machine)
        for (const RomFile& rom : TemplateRoms(machine % MadeBy7z))
            bytes += rom.bytes.size();
    return bytes;
}

void PrintCounts(const char* label, const std::vector<int>& counts)
{
    std::printf("  %s:", label);
    for (std::size_t status = 0; status < counts.size(); ++status)
        std::printf(" %s %d", AuditStatusWords[status], counts[status]);
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv)
{
    using namespace quarvel::bench;
    QCoreApplication application(argc, argv);
    const Options options(QCoreApplication::arguments(), Usage);
    if (options.AnswerHelp())
        return 0;
    // --large changes only the default: an explicit --archives wins, and the result is held at 4
    // or more.
    const int archives = std::max(
        4, options
               .Value(QStringLiteral("--archives"),
                      QString::number(options.Has(QStringLiteral("--large")) ? LargeArchives : DefaultArchives))
               .toInt());
    // Half the archives per type; an odd count loses one archive.
    const int machines = archives / 2;
    const QString program = SevenZipProgram();
    QTemporaryDir dir;
    if (program.isEmpty() || !dir.isValid()) {
        std::fprintf(stderr, "needs the 7z command (Debian's 7zip package) and a temporary folder\n");
        return 1;
    }

    std::printf("making %d archives for %d machines, %d of each type with %s (once)\n", archives, machines,
                std::min(machines, MadeBy7z), qPrintable(program));
    std::fflush(stdout);
    const auto made = Clock::now();
    const QString list = ListOf(machines);
    if (!MakeArchives(program, dir.path(), machines, QStringLiteral("zip"))
        || !MakeArchives(program, dir.path(), machines, QStringLiteral("7z")))
        return 1;
    std::printf("  made in %.1f s\n", MsSince(made) / 1000.0);

    // The collections are built only after the archives exist, since their match looks into the
    // folders.
    Collection zips(list, dir.filePath(QStringLiteral("zip")), QStringLiteral("zip"));
    Collection sevenZips(list, dir.filePath(QStringLiteral("7z")), QStringLiteral("7z"));
    const QStringList every = zips.ArchivePaths() + sevenZips.ArchivePaths();
    const QString coldCache = dir.filePath(QStringLiteral("cold.sqlite"));
    const QString warmCache = dir.filePath(QStringLiteral("warm.sqlite"));
    LastLineLog cacheLog;
    // Opens the cache at the given path, audits the zips and then the 7z archives with that one
    // cache, and lets the cache go when the lambda returns.
    const auto auditBoth = [&](const QString& cachePath, AuditLevel level) {
        AuditCache cache(cachePath, cacheLog);
        return std::pair{zips.Audit(level, &cache), sevenZips.Audit(level, &cache)};
    };
    // This untimed first quick run fills the warm cache, so the timed warm runs find the archives
    // already there.
    const auto [quickZip, quickSevenZip] = auditBoth(warmCache, AuditLevel::Quick);
    PrintCounts("quick audit of the zips", quickZip);
    PrintCounts("quick audit of the 7z archives", quickSevenZip);
    // The full audits are given no cache.
    PrintCounts("full audit of the zips", zips.Audit(AuditLevel::Full, nullptr));
    PrintCounts("full audit of the 7z archives", sevenZips.Audit(AuditLevel::Full, nullptr));

    const int runs = options.Runs(5);
    // Samples come back in the order of these sides: tails floor, empty-cache quick audit, listing
    // floor, warm-cache quick audit, 7z t, full audit; the indexes below depend on it.
    const auto samples = RunInRounds(runs, {Timed([&] { bench::ReadTails(every); }), Timed([&] {
                                                // The cache file is deleted before every empty-cache
                                                // run, so each one starts from nothing.
                                                QFile::remove(coldCache);
                                                auditBoth(coldCache, AuditLevel::Quick);
                                            }),
                                            Timed([&] {
                                                ListWithSizes(zips.Folder());
                                                ListWithSizes(sevenZips.Folder());
                                            }),
                                            Timed([&] { auditBoth(warmCache, AuditLevel::Quick); }), Timed([&] {
                                                TestWith7z(program, zips.Folder(), QStringLiteral("zip"));
                                                TestWith7z(program, sevenZips.Folder(), QStringLiteral("7z"));
                                            }),
                                            Timed([&] {
                                                zips.Audit(AuditLevel::Full, nullptr);
                                                sevenZips.Audit(AuditLevel::Full, nullptr);
                                            })});

    const qint64 unpacked = 2 * UnpackedBytes(machines);
    std::printf("content audit of %d zip and %d 7z archives (%.0f MiB unpacked)\n", machines, machines, MiB(unpacked));
    // The cache's last log line, if it logged any.
    if (!cacheLog.last.isEmpty())
        std::printf("  cache: %s\n", qPrintable(cacheLog.last));
    PrintColumnHeads(runs);
    PrintRow("floor: open and read the last 64 KiB", samples[0], 0, samples[0]);
    PrintRow("quick audit, empty cache", samples[1], 0, samples[0]);
    PrintRow("floor: list the folders with sizes", samples[2], 0, samples[2]);
    PrintRow("quick audit, warm cache", samples[3], 0, samples[2]);
    PrintRow("peer: 7z t", samples[4], unpacked, samples[4]);
    PrintRow("full audit", samples[5], unpacked, samples[4]);
    PrintRatio("empty cache / tails floor (the goal is 2 at most)", samples[1], samples[0]);
    PrintRatio("warm cache / listing floor (the goal is 1.5 at most)", samples[3], samples[2]);
    // A percentage of 7z t's speed: 7z t at 400 ms against the full audit at 500 ms gives 80 %; 0
    // when the full audit's median is 0.
    std::printf("  %-62s %5.0f %%\n", "full audit throughput against 7z t (the goal is 80 % at least)",
                samples[5].Median() > 0.0 ? 100.0 * samples[4].Median() / samples[5].Median() : 0.0);
    return 0;
}
