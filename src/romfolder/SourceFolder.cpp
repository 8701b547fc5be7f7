#include "romfolder/SourceFolder.h"

#include "base/Stopwatch.h"
#include "files/Paths.h"
#include "reporting/EventPump.h"
#include "reporting/LogSink.h"
#include "reporting/ProgressSink.h"
#include "romfolder/ArchiveNameIndex.h"
#include "romfolder/FolderFiles.h"
#include "romfolder/SourceArchives.h"
#include "text/StringList.h"
#include "text/TextFunctions.h"

#include <algorithm>
#include <cstddef>
#include <optional>

namespace quarvel {

bool ScanSourceFolder(SourceArchives& archives, StringList& SourceFiles, LogSink& log, EventPump& pump)
{
    const QString& folder = archives.Folder();
    if (!FolderExists(folder))
        return false;
    log.AppendLine(QStringLiteral("Scanning folder.. [") + LogSafeText(folder, WholeText) + QStringLiteral("]"));
    const FolderFiles& files = archives.Files(pump);
    // A folder that is there but cannot be listed holds no archive the program could act on,
    // and "0 roms found." would read as an empty folder.
    if (files.ListError() != 0) {
        log.AppendLine(FolderErrorLine(folder, files.ListError()));
        return false;
    }
    SourceFiles.Clear();
    const QString path = AddSlash(folder);
    for (std::size_t i = 0; i < files.Names().size(); ++i) {
        if (files.IsRegularFile(i))
            SourceFiles.Add(path + files.Names()[i]);
    }
    log.AppendLine(QString::number(SourceFiles.Count()) + QStringLiteral(" roms found."));
    return true;
}

void MatchRomFiles(RomTable& RomList, const QString& folder, const QString& extension, LogSink& log,
                   ProgressSink& progress, EventPump& pump)
{
    SourceArchives archives(folder, extension);
    MatchRomFiles(RomList, archives, log, progress, pump);
}

void MatchRomFiles(RomTable& RomList, SourceArchives& archives, LogSink& log, ProgressSink& progress, EventPump& pump)
{
    log.AppendLine(QStringLiteral("Match parsing start.."));
    if (!RomList.empty())
        progress.SetMaximum(ProgressValue(RomList.size() - 1));
    Stopwatch stopwatch;
    stopwatch.Start();

    // Every file of the folder with its size, taken on the way: reading the sizes from the open
    // folder in one go costs far less than a look-up per machine.
    FolderFiles& files = archives.Files(pump);
    const ArchiveNameIndex archiveNames(files.Names());

    const QString suffix = QStringLiteral(".") + archives.Extension();
    // One buffer holds every machine's archive name in turn: a new string per machine cost as
    // much as its look-up.
    QString name;
    // An event let through below may replace RomList, so its length is read again every time.
    for (std::size_t i = 0; i < RomList.size(); ++i) {
        if (i % PumpEveryItems == 0) {
            progress.SetPosition(ProgressValue(i));
            pump.ProcessEvents();
            if (i >= RomList.size())
                break;
        }
        name.resize(0);
        name.append(RomList.RomFile(i)).append(suffix);
        // An archive spelled in other letter case than the machine, PACMAN.7Z for pacman, is the
        // machine's archive: every file action then uses the name the folder gives it.
        const std::optional<ArchiveNameIndex::Found> archive = archiveNames.Find(name);
        if (!archive) {
            RomList.ClearArchive(i);
            continue;
        }
        // Most archives are spelled as their machine: only the others keep a name of their own.
        RomList.SetArchive(i, files.Size(archive->entry),
                           archive->spelledExactly ? QString() : files.Names()[archive->entry]);
    }

    log.AppendLine(QStringLiteral("Match parsing done [") + QString::number(stopwatch.ElapsedMs())
                   + QStringLiteral(" ms]"));
}

QString ArchiveFileName(const Rom& rom, const QString& extension)
{
    return rom.ArchiveName().isEmpty() ? rom.RomFile() + QStringLiteral(".") + extension : rom.ArchiveName();
}

} // namespace quarvel
