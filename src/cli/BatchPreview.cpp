#include "cli/BatchPreview.h"

#include "cli/StreamLog.h"
#include "fileops/ArchiveLocations.h"
#include "fileops/BatchForecast.h"
#include "text/SizeText.h"
#include "text/TextFunctions.h"

#include <array>

namespace quarvel {

namespace {

struct PreviewTexts {
    const char* verb;
    const char* finalSuffix;
};

constexpr std::array<PreviewTexts, 4> Texts{{
    {"delete", " clones would be deleted"},
    {"move", " clones would be moved"},
    {"move", " originals would be moved"},
    {"copy", " originals would be copied"},
}};

QString ActionLine(BatchOperation operation, const ArchiveForecast& archive)
{
    if (archive.wouldFail)
        return QStringLiteral("Would fail, %1 exists").arg(archive.destination);
    const PreviewTexts& texts = Texts[static_cast<std::size_t>(operation)];
    QString line =
        QStringLiteral("Would %1 %2").arg(QString::fromLatin1(texts.verb), LogSafeText(archive.source, WholeText));
    if (!archive.destination.isEmpty())
        line += QStringLiteral(" to ") + LogSafeText(archive.destination, WholeText);
    return line;
}

} // namespace

void BatchPreview::Print(BatchOperation operation, const ArchiveItems& archives, const ArchiveLocations& locations,
                         std::FILE* stream)
{
    StreamLog log(stream);
    const BatchForecast forecast = BatchForecast::Of(
        operation, archives, locations,
        [&](const ArchiveForecast& archive) { log.AppendLine(ActionLine(operation, archive)); });
    log.AppendLine(QStringLiteral("Dry run, %1%2: %3 bytes (%4)")
                       .arg(QString::number(forecast.archives),
                            QString::fromLatin1(Texts[static_cast<std::size_t>(operation)].finalSuffix),
                            QString::number(forecast.bytes), FormatSize(forecast.bytes)));
}

} // namespace quarvel
