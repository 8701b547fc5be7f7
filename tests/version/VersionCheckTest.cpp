/*
 * Runs CheckVersion through a CurlHttpClient against scripted local HTTP servers and checks both
 * the outcome and the lines it logs. The cases cover the number in the reply, empty and zero-byte
 * bodies, HTTP errors, redirects, stalls and slow replies, broken headers and bodies, the request
 * sent through a proxy, the default time limit and an aborted check.
 */
#include "version/VersionCheck.h"
#include "support/NamedCases.h"

#include "net/CurlHttpClient.h"
#include "support/HttpReplies.h"
#include "support/QtPrinters.h"
#include "support/RecordingSinks.h"

#include <QElapsedTimer>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>

namespace quarvel {
namespace {

using test::PrintTo;

using namespace std::chrono_literals;
using test::Answer;
using test::Redirect;
using test::Response;
using test::ScriptedHttpServer;
using test::ServerReply;

QByteArray Ok(const QByteArray& body)
{
    return Response("HTTP/1.1 200 OK", body);
}

class VersionCheckTest : public ::testing::Test {
protected:
    VersionCheckTest() { test::ClearProxyEnvironment(environment_); }

    test::ScopedEnvironment environment_;
    test::RecordingLog log_;
    test::CountingPump pump_;
};

// The two limits go into test::TestSettings for the client; cases that must time out shorten them
// so the test stays quick.
struct VersionCase {
    const char* name;
    QList<ServerReply> replies;
    VersionCheckOutcome outcome;
    QStringList lines;
    std::chrono::milliseconds inactivityTimeout = 10s;
    std::chrono::milliseconds timeLimit = 20s;
};

class Answers : public VersionCheckTest, public ::testing::WithParamInterface<VersionCase> { };

// An EmptyDocument outcome logs no line; each other outcome here logs exactly one.
TEST_P(Answers, GiveOneLogLineAtMost)
{
    ScriptedHttpServer server(GetParam().replies);
    CurlHttpClient client(test::TestSettings(GetParam().inactivityTimeout, GetParam().timeLimit));
    EXPECT_EQ(CheckVersion(client, log_, pump_, server.Url(QStringLiteral("/apps/Quarvel/ver"))), GetParam().outcome);
    EXPECT_EQ(log_.lines, GetParam().lines);
}

const QString Latest = QStringLiteral("You have the latest version");
const QString Newer = QStringLiteral("New version found!");
// Silence stalls past its 300 ms inactivity timeout, while Trickle's steady bytes keep the 1 s
// inactivity timeout from firing, so its 500 ms limit on the whole transfer ends it; both log this
// line.
const QString TimedOut = QStringLiteral("Error: Request aborted on timeout");
// Logged when the server closes before the header ends, whether right after the status line or
// partway into a field.
const QString HeaderIncomplete = QStringLiteral("Error: HTTP header incomplete (connection closed prematurely)");

// A reply of 6 or below, -1 included, counts as the latest version and anything above as newer.
// The body is read up to its first zero byte and must then be one whole integer, leading blanks
// allowed; otherwise the integer parser's message is logged. An empty body, a 204 reply and a zero
// byte first give EmptyDocument. Redirects are followed, and in a loop the body of the last
// redirect is what gets parsed. BodyShorterThanItsLength declares 3 bytes and sends 1, leaving 2
// to read.
INSTANTIATE_TEST_SUITE_P(
    Cases, Answers,
    ::testing::Values(
        VersionCase{"Six", {Answer(Ok("6"))}, VersionCheckOutcome::LatestVersion, {Latest}},
        VersionCase{"Seven", {Answer(Ok("7"))}, VersionCheckOutcome::NewVersionFound, {Newer}},
        VersionCase{"Twelve", {Answer(Ok("12"))}, VersionCheckOutcome::NewVersionFound, {Newer}},
        VersionCase{"Negative", {Answer(Ok("-1"))}, VersionCheckOutcome::LatestVersion, {Latest}},
        VersionCase{"LeadingBlanks", {Answer(Ok("  6"))}, VersionCheckOutcome::LatestVersion, {Latest}},
        VersionCase{"TrailingLineEnd",
                    {Answer(Ok("6\r\n"))},
                    VersionCheckOutcome::Failed,
                    {QStringLiteral("Error: '6\r\n' is not a valid integer value")}},
        VersionCase{"EmptyDocument", {Answer(Ok(""))}, VersionCheckOutcome::EmptyDocument, {}},
        VersionCase{"NoContent", {Answer("HTTP/1.1 204 No Content\r\n\r\n")}, VersionCheckOutcome::EmptyDocument, {}},
        VersionCase{"ZeroByteEndsTheText",
                    {Answer(Ok(QByteArray("6\0"
                                          "99",
                                          4)))},
                    VersionCheckOutcome::LatestVersion,
                    {Latest}},
        VersionCase{"ZeroByteFirst",
                    {Answer(Ok(QByteArray("\0"
                                          "7",
                                          2)))},
                    VersionCheckOutcome::EmptyDocument,
                    {}},
        VersionCase{"Letters",
                    {Answer(Ok("abc"))},
                    VersionCheckOutcome::Failed,
                    {QStringLiteral("Error: 'abc' is not a valid integer value")}},
        VersionCase{"OutOfRange",
                    {Answer(Ok("99999999999"))},
                    VersionCheckOutcome::Failed,
                    {QStringLiteral("Error: '99999999999' is not a valid integer value")}},
        VersionCase{"NotFound",
                    {Answer(Response("HTTP/1.1 404 Not Found", "7"))},
                    VersionCheckOutcome::Failed,
                    {QStringLiteral("Error: Not Found")}},
        VersionCase{"RedirectedToTheNumber",
                    {Redirect(302, "/moved"), Answer(Ok("7"))},
                    VersionCheckOutcome::NewVersionFound,
                    {Newer}},
        VersionCase{"RedirectionLoopWithText",
                    {Redirect(302, "/loop", "moved")},
                    VersionCheckOutcome::Failed,
                    {QStringLiteral("Error: 'moved' is not a valid integer value")}},
        VersionCase{"RedirectionLoopWithoutBody", {Redirect(302, "/loop")}, VersionCheckOutcome::EmptyDocument, {}},
        VersionCase{"Silence", {Answer({}, ServerReply::Then::Stall)}, VersionCheckOutcome::Failed, {TimedOut}, 300ms},
        VersionCase{
            "Trickle", {test::Trickle("6666666666666666666", 100)}, VersionCheckOutcome::Failed, {TimedOut}, 1s, 500ms},
        VersionCase{"ClosedInsideTheHeader",
                    {Answer("HTTP/1.1 200 OK\r\nContent-Type: te", ServerReply::Then::Close)},
                    VersionCheckOutcome::Failed,
                    {HeaderIncomplete}},
        VersionCase{"ClosedAfterTheStatusLine",
                    {Answer("HTTP/1.1 200 OK\r\n", ServerReply::Then::Close)},
                    VersionCheckOutcome::Failed,
                    {HeaderIncomplete}},
        VersionCase{
            "ContentLengthBeyondSixtyFourBits",
            {Answer("HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999\r\n\r\n6", ServerReply::Then::Close)},
            VersionCheckOutcome::Failed,
            {QStringLiteral("Error: Invalid Content-Length: value")}},
        VersionCase{"BodyShorterThanItsLength",
                    {Answer("HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\n6", ServerReply::Then::Close)},
                    VersionCheckOutcome::Failed,
                    {QStringLiteral("Error: transfer closed with 2 bytes remaining to read")}},
        VersionCase{"HeaderLineOfTwentyMegabytes",
                    {Answer("HTTP/1.1 200 OK\r\nX-Filler: " + QByteArray(20 << 20, 'f') + "\r\n\r\n6",
                            ServerReply::Then::Close)},
                    VersionCheckOutcome::Failed,
                    {QStringLiteral("Error: Response header too large")}}),
    test::CaseName());

// Through a proxy the request for the built-in address reaches the test instead of the maker.
TEST_F(VersionCheckTest, AsksTheMakersServerOnPortEighty)
{
    ScriptedHttpServer proxy({Answer(Ok("6"))});
    environment_.Set("http_proxy", proxy.Url(QString()).toEncoded());
    CurlHttpClient client(test::TestSettings());
    // CheckVersion called without an address uses its built-in one, which the checks below read
    // back from the proxy.
    CheckVersion(client, log_, pump_);
    ASSERT_EQ(proxy.Requests().size(), 1);
    // Through a proxy the request line carries the absolute address, and with no port in it the
    // default port 80 applies.
    EXPECT_TRUE(proxy.Requests()[0].startsWith("GET http://quarvel.app/apps/Quarvel/ver HTTP/1.1\r\n"));
    // Host is the last header and names the site without a port.
    EXPECT_TRUE(proxy.Requests()[0].endsWith("\r\nHost: quarvel.app\r\n\r\n"));
}

// A byte every 25 seconds would keep the check waiting for ever under the program's own limits.
TEST_F(VersionCheckTest, TrickleEndsTheCheckAtTheTimeLimit)
{
    ScriptedHttpServer server({test::Trickle(QByteArray(100, '6'), 50)});
    // A 1 s inactivity timeout with a 600 ms limit: bytes keep arriving, so only the limit can end
    // the check.
    CurlHttpClient client(test::TestSettings(1s, 600ms));
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(CheckVersion(client, log_, pump_, server.Url(QStringLiteral("/apps/Quarvel/ver"))),
              VersionCheckOutcome::Failed);
    // At least the 600 ms limit and well under 3 s, so the limit stopped the check rather than the
    // end of the reply.
    EXPECT_GE(timer.elapsed(), 600);
    EXPECT_LT(timer.elapsed(), 3000);
    EXPECT_EQ(log_.lines, QStringList{TimedOut});
}

TEST_F(VersionCheckTest, ProgramGivesUpAfterTwoMinutesInAll)
{
    // Default settings give the whole transfer two minutes.
    EXPECT_EQ(HttpClientSettings().timeLimit, std::chrono::minutes(2));
}

TEST_F(VersionCheckTest, AbortedCheckLogsNothing)
{
    ScriptedHttpServer server({Answer({}, ServerReply::Then::Stall)});
    CurlHttpClient client(test::TestSettings());
    // The pump's callback aborts the client, so the stalled request ends as Aborted instead of
    // timing out, and nothing is logged.
    pump_.onCall = [&client](int) { client.Abort(); };
    EXPECT_EQ(CheckVersion(client, log_, pump_, server.Url(QStringLiteral("/apps/Quarvel/ver"))),
              VersionCheckOutcome::Aborted);
    EXPECT_TRUE(log_.lines.isEmpty());
}

} // namespace
} // namespace quarvel
