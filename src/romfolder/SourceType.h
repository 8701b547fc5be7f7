#pragma once

#include <QString>

#include <optional>

namespace quarvel {

// The kind of archive the source folder holds, one per machine.
enum class SourceType { SevenZip, Zip };

// The archive extension of a source type, without its dot: "7z" or "zip".
QString ArchiveExtension(SourceType type);

// The source type a stored number names (0 for 7-Zip, 1 for zips), as the settings keep it;
// nothing for any other number.
std::optional<SourceType> SourceTypeOfNumber(int number);
int NumberOfSourceType(SourceType type);

} // namespace quarvel
