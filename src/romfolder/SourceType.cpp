/*
 * Converts source types to archive extensions and to the numbers stored in the settings, and back;
 * numbers other than 0 and 1 name no type.
 */
#include "romfolder/SourceType.h"

namespace quarvel {

QString ArchiveExtension(SourceType type)
{
    return type == SourceType::Zip ? QStringLiteral("zip") : QStringLiteral("7z");
}

std::optional<SourceType> SourceTypeOfNumber(int number)
{
    switch (number) {
    case 0:
        return SourceType::SevenZip;
    case 1:
        return SourceType::Zip;
    default:
        return std::nullopt;
    }
}

int NumberOfSourceType(SourceType type)
{
    return type == SourceType::Zip ? 1 : 0;
}

} // namespace quarvel
