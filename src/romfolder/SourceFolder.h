#pragma once

#include "catalogue/RomTable.h"

#include <QString>

namespace quarvel {

class EventPump;
class LogSink;
class ProgressSink;
class SourceArchives;
class StringList;

// The two passes over the source folder: the scan counts the archives of the chosen type, the
// match marks which machines have one. Given the same SourceArchives, both read one listing.

// Lists the archives into SourceFiles, each as the folder with its delimiter and the name, and
// logs how many there are. Hidden archives count; system entries (FIFOs, sockets, devices) do
// not. Returns false, logging nothing, listing nothing and leaving SourceFiles as it was, when
// the folder does not exist, and the same after logging "Error: <folder>: <reason>" when it
// exists but cannot be listed; true otherwise, after which the output folder may be chosen.
bool ScanSourceFolder(SourceArchives& archives, StringList& SourceFiles, LogSink& log, EventPump& pump);

// Marks every machine of RomList whose archive RomFile + "." + extension is in folder (not in
// its subfolders; letter case ignored; hidden and system entries count, folders do not) and
// records its size and, where the folder spells it otherwise, its name as the folder does. The
// archive spelled exactly so wins, else the first listed that equals it ignoring case. InDisk
// and ArchiveName are written for every machine, Size only where InDisk is set. An empty folder text lists the
// root. Progress and pump run every 100 machines (at 0, 100, 200, ...), and events handled
// there may replace RomList: the pass goes on over whatever list is current, up to its end.
void MatchRomFiles(RomTable& RomList, SourceArchives& archives, LogSink& log, ProgressSink& progress, EventPump& pump);
// The same over a listing of its own.
void MatchRomFiles(RomTable& RomList, const QString& folder, const QString& extension, LogSink& log,
                   ProgressSink& progress, EventPump& pump);

// The file name of the machine's archive in the source folder: the spelling the match found,
// else the machine's name with the extension.
QString ArchiveFileName(const Rom& rom, const QString& extension);

} // namespace quarvel
