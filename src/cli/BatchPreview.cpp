/*
 * Prints a dry run. BatchForecast goes through the archives and calls back with each archive's
 * forecast, and each callback prints one line. The totals it returns are printed last as a summary
 * line.
 */
#include "cli/BatchPreview.h"

#include "cli/StreamLog.h"
#include "fileops/ArchiveLocations.h"
#include "fileops/BatchForecast.h"
#include "text/SizeText.h"
#include "text/TextFunctions.h"

namespace quarvel {

namespace {

QString ActionLine(const BatchOperationInfo& info, const ArchiveForecast& archive)
{
    // An archive that would fail reports only the file in its way, in place of the verb line.
    if (archive.wouldFail)
        return QStringLiteral("Would fail, %1 exists").arg(archive.destination);
    QString line = QStringLiteral("Would %1 %2")
                       .arg(QString::fromLatin1(info.previewVerb), LogSafeText(archive.source, WholeText));
    // An empty destination ends the line after the source.
    if (!archive.destination.isEmpty())
        line += QStringLiteral(" to ") + LogSafeText(archive.destination, WholeText);
    return line;
}

} // namespace

void BatchPreview::Print(BatchOperation operation, const ArchiveItems& archives, const ArchiveLocations& locations,
                         std::FILE* stream)
{
    StreamLog log(stream);
    const BatchOperationInfo& info = BatchOperationInfo::Of(operation);
    const BatchForecast forecast = BatchForecast::Of(
        operation, archives, locations,
        [&](const ArchiveForecast& archive) { log.AppendLine(ActionLine(info, archive)); });
    // The summary gives the archive count, followed by the operation's suffix. It then gives the
    // byte total twice: as a plain number and through FormatSize.
    log.AppendLine(QStringLiteral("Dry run, %1%2: %3 bytes (%4)")
                       .arg(QString::number(forecast.archives), QString::fromLatin1(info.previewSuffix),
                            QString::number(forecast.bytes), FormatSize(forecast.bytes)));
}

} // namespace quarvel
