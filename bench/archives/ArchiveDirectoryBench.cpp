// Times reading the directory of every archive in a folder of small real zip and 7z archives,
// made once by the 7z command, against a floor: opening every archive and reading its last
// 64 KiB, which any directory reader must at least do. The folder is made in a temporary place
// and removed at the end.
#include "archives/SevenZipDirectoryReader.h"
#include "archives/ZipDirectoryReader.h"
#include "support/Floor.h"
#include "support/Options.h"
#include "support/Timing.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The figures in this text restate DefaultArchives and MadeBy7z; the code reads only the
// constants, so changing one of them leaves this text stale.
constexpr const char* Usage =
    "Usage: bench_archive_directory [--runs N] [--archives N]\n"
    "  Makes N small archives (15000 unless told), half zip and half 7z, each of two to five files:\n"
    "  the first 512 with the 7z command of the 7zip package, the rest as copies of those under names\n"
    "  of their own. Then times reading every archive's directory against a floor: opening every\n"
    "  archive and reading its last 64 KiB.\n"
    "  --archives N   how many archives to make\n";

// Used when --archives is absent; main raises any smaller request, or a non-number, which toInt
// turns into 0, to 2, so there is at least one zip and one 7z.
constexpr int DefaultArchives = 15000;
// Running the 7z command takes longer than anything timed here: past this many archives the rest
// are copies, which read the same as archives of their own.
constexpr int MadeBy7z = 512;

// Looks for "7zz" before "7z" on the PATH and returns the first full path found, or an empty
// string when neither is there, which main refuses.
QString SevenZipProgram()
{
    for (const QString& name : {QStringLiteral("7zz"), QStringLiteral("7z")}) {
        const QString found = QStandardPaths::findExecutable(name);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

// Files of a few sizes and contents, different from one archive to the next.
void WriteFiles(const QString& folder, int archive)
{
    // One staging folder serves every archive, so it is emptied first; otherwise archive 4 (two
    // files) would also pack rom2..rom4 left by archive 3 (five files).
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    // Two to five files: archive 0 gives 2, archive 3 gives 5, archive 4 gives 2 again.
    const int files = 2 + archive % 4;
    for (int i = 0; i < files; ++i) {
        QFile file(folder + QStringLiteral("/rom%1.bin").arg(i));
        // A file that cannot be opened ends the loop early; the archive is still made, from the
        // files written so far.
        if (!file.open(QIODevice::WriteOnly))
            return;
        // 10 to 3009 bytes; for archive 1, file 1: (131 + 977) % 3000 = 1108, so 1118 bytes.
        const qsizetype size = 10 + (archive * 131 + i * 977) % 3000;
        QByteArray bytes(size, Qt::Uninitialized);
        for (qsizetype b = 0; b < size; ++b)
            bytes[b] = char((archive * 7 + i * 13 + b * b) % 251);
        file.write(bytes);
    }
}

// 7z runs in the staging folder on ".", so entries are stored as rom0.bin and so on rather than
// with full paths; true only when the process finished, with no time limit, and exited with 0.
bool Make7zArchive(const QString& program, const QString& files, const QString& path, bool zip)
{
    QProcess process;
    process.setWorkingDirectory(files);
    process.start(program, {QStringLiteral("a"), QStringLiteral("-bd"),
                            zip ? QStringLiteral("-tzip") : QStringLiteral("-t7z"), path, QStringLiteral(".")});
    return process.waitForFinished(-1) && process.exitCode() == 0;
}

// True only when both files opened and the bytes written equal the source's size.
bool WriteCopy(const QString& original, const QString& path)
{
    QFile from(original);
    QFile to(path);
    return from.open(QIODevice::ReadOnly) && to.open(QIODevice::WriteOnly) && to.write(from.readAll()) == from.size();
}

// Even indexes become zips and odd ones 7z archives; each path is appended, in making order, to
// the list of its type, and the first failure ends the whole run.
bool MakeArchives(const QString& program, const QString& folder, int count, QStringList& zips, QStringList& sevenZips)
{
    const QString files = folder + QStringLiteral("/files");
    for (int archive = 0; archive < count; ++archive) {
        const bool zip = archive % 2 == 0;
        QStringList& made = zip ? zips : sevenZips;
        // Names look like a0.zip, a1.7z, a2.zip.
        const QString path = folder + QStringLiteral("/a%1.%2").arg(archive).arg(zip ? "zip" : "7z");
        bool written = false;
        // Indexes below 512 go through 7z, which makes 256 zips and 256 7z archives.
        if (archive < MadeBy7z) {
            WriteFiles(files, archive);
            written = Make7zArchive(program, files, path, zip);
        } else {
            // `made` already holds the 256 archives of this type made by 7z, so (archive / 2) %
            // 256 always names one of them: archive 514 gives 257 % 256 = 1, which is a2.zip, and
            // archive 515 gives made[1] = a3.7z.
            written = WriteCopy(made[(archive / 2) % (MadeBy7z / 2)], path);
        }
        if (!written) {
            std::fprintf(stderr, "could not make %s\n", qPrintable(path));
            return false;
        }
        made.append(path);
    }
    return true;
}

// The timed body: it sums every directory's entry count and hands the total to Keep, so each
// read's result is used.
template <typename Reader>
void ReadDirectories(const QStringList& archives, Reader read)
{
    qint64 entries = 0;
    for (const QString& path : archives)
        entries += qint64(read(path).Entries().size());
    quarvel::bench::Keep(entries);
}

struct Totals {
    qint64 Entries = 0;
    qint64 Refused = 0;
};

// Run once, outside the timing, so the printed entry and refused counts come from the same readers
// the rounds time.
template <typename Reader>
Totals Count(const QStringList& archives, Reader read)
{
    Totals totals;
    for (const QString& path : archives) {
        const quarvel::ArchiveDirectory directory = read(path);
        totals.Entries += qint64(directory.Entries().size());
        totals.Refused += directory.IsRefused() ? 1 : 0;
    }
    return totals;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace quarvel::bench;
    QCoreApplication application(argc, argv);
    const Options options(QCoreApplication::arguments(), Usage);
    if (options.AnswerHelp())
        return 0;
    // The count is held at 2 or more.
    const int count = std::max(2,
                               options.Value(QStringLiteral("--archives"), QString::number(DefaultArchives)).toInt());
    const QString program = SevenZipProgram();
    QTemporaryDir dir;
    if (program.isEmpty() || !dir.isValid()) {
        std::fprintf(stderr, "needs the 7z command (Debian's 7zip package) and a temporary folder\n");
        return 1;
    }

    std::printf("making %d archives, %d of them with %s (once)\n", count, std::min(count, MadeBy7z),
                qPrintable(program));
    std::fflush(stdout);
    const auto made = Clock::now();
    QStringList zips;
    QStringList sevenZips;
    if (!MakeArchives(program, dir.path(), count, zips, sevenZips))
        return 1;
    std::printf("  made in %.1f s\n", MsSince(made) / 1000.0);

    const auto readZip = [](const QString& path) { return quarvel::ZipDirectoryReader::ReadFile(path); };
    const auto readSevenZip = [](const QString& path) { return quarvel::SevenZipDirectoryReader::ReadFile(path); };
    const Totals zipTotals = Count(zips, readZip);
    const Totals sevenZipTotals = Count(sevenZips, readSevenZip);

    const int runs = options.Runs(7);
    // Samples come back in the order of the sides: zip floor, zip directories, 7z floor, 7z
    // directories; the indexes below depend on it.
    const auto samples = RunInRounds(runs, {Timed([&] { quarvel::bench::ReadTails(zips); }),
                                            Timed([&] { ReadDirectories(zips, readZip); }),
                                            Timed([&] { quarvel::bench::ReadTails(sevenZips); }),
                                            Timed([&] { ReadDirectories(sevenZips, readSevenZip); })});
    // The zip and 7z samples are added so that the first two rows cover both types together.
    const Samples floor = samples[0] + samples[2];
    const Samples directories = samples[1] + samples[3];

    std::printf("archive directories of %lld zip archives (%lld entries, %lld refused) and %lld 7z archives "
                "(%lld entries, %lld refused)\n",
                static_cast<long long>(zips.size()), static_cast<long long>(zipTotals.Entries),
                static_cast<long long>(zipTotals.Refused), static_cast<long long>(sevenZips.size()),
                static_cast<long long>(sevenZipTotals.Entries), static_cast<long long>(sevenZipTotals.Refused));
    PrintColumnHeads(runs);
    // 0 is passed for bytes because this program never measures the archives' total size.
    PrintRow("floor: open and read the last 64 KiB", floor, 0, floor);
    PrintRow("directories of every archive", directories, 0, floor);
    PrintRow("  zip floor", samples[0], 0, samples[0]);
    PrintRow("  zip directories", samples[1], 0, samples[0]);
    PrintRow("  7z floor", samples[2], 0, samples[2]);
    PrintRow("  7z directories", samples[3], 0, samples[2]);
    PrintRatio("directories / floor (median against median; the goal is 2 at most)", directories, floor);
    return 0;
}
