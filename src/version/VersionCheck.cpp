/*
 * Fetches the version document over HTTP with the given client, calling the pump while it waits.
 * It turns the reply or the thrown error into a VersionCheckOutcome, and appends a log line only
 * for the latest-version, new-version and failed outcomes.
 */
#include "version/VersionCheck.h"

#include "base/QuarvelError.h"
#include "net/HttpAborted.h"
#include "text/IntegerText.h"
#include "text/TextFunctions.h"

namespace quarvel {

namespace {

VersionCheckOutcome ReadVersionNumber(const QByteArray& body, LogSink& log)
{
    const QString text = StreamToText(body);
    if (text.isEmpty())
        return VersionCheckOutcome::EmptyDocument;
    // A number below NewVersionThreshold counts as current, and any other number as newer.
    if (StrToInt(text) < NewVersionThreshold) {
        log.AppendLine(QStringLiteral("You have the latest version"));
        return VersionCheckOutcome::LatestVersion;
    }
    log.AppendLine(QStringLiteral("New version found!"));
    return VersionCheckOutcome::NewVersionFound;
}

} // namespace

QUrl VersionDocumentUrl()
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QString::fromLatin1(VersionServerHost));
    url.setPath(QString::fromLatin1(VersionDocumentPath));
    return url;
}

VersionCheckOutcome CheckVersion(HttpClient& client, LogSink& log, EventPump& pump, const QUrl& url)
{
    try {
        return ReadVersionNumber(client.Get(url, pump).body, log);
    } catch (const HttpAborted&) {
        return VersionCheckOutcome::Aborted;
    } catch (const QuarvelError& error) {
        log.AppendLine(QStringLiteral("Error: ") + error.Message());
        return VersionCheckOutcome::Failed;
    }
}

} // namespace quarvel
