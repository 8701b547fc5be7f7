/*
 * Runs CurlHttpClient::Get against ScriptedHttpServer instances on the loopback address. Each
 * server plays back prepared replies and records the requests it receives. The fixture clears the
 * proxy variables, and its Get helper builds a fresh client and folds either the response or the
 * QuarvelError into one GetResult, so each case compares a single value. The cases fix the exact
 * request, proxy use, which statuses fail and with what text, the body and header size limits, the
 * Content-Length checks, both time-outs, the redirection rules, and how the event pump and Abort
 * act on a waiting request.
 */
#include "net/CurlHttpClient.h"
#include "base/QuarvelError.h"
#include "net/HttpAborted.h"
#include "support/HttpReplies.h"
#include "support/NamedCases.h"
#include "support/QtPrinters.h"
#include "support/RecordingSinks.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <ostream>
#include <system_error>

namespace quarvel {
namespace {

using test::PrintTo;

using namespace std::chrono_literals;
using test::Answer;
using test::Redirect;
using test::Response;
using test::ScriptedHttpServer;
using test::ServerReply;
using Then = ServerReply::Then;

// The client must send these exact header values; ExpectedRequest places them between the request
// line and the Host line.
const QByteArray AcceptLine = "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*\r\n";
const QByteArray AgentLine = "User-Agent: Mozilla/4.0\r\n";

QByteArray ExpectedRequest(const QByteArray& target, const QByteArray& host)
{
    // Only these three header lines are expected, in this order, ended by an empty line; any extra
    // header fails the comparison.
    return "GET " + target + " HTTP/1.1\r\n" + AcceptLine + AgentLine + "Host: " + host + "\r\n\r\n";
}

// The outcome of a GET as one comparable value: the status and body, or the failure's text.
struct GetResult {
    // A failure carries status 0 and an empty body. Two results are therefore equal only if both
    // succeeded alike or both failed with the same text.
    int status = 0;
    QByteArray body;
    std::optional<QString> error;

    bool operator==(const GetResult&) const = default;
};

// Lets googletest show a GetResult in failure messages rather than its raw bytes.
void PrintTo(const GetResult& result, std::ostream* out)
{
    if (result.error)
        *out << "error \"" << result.error->toStdString() << '"';
    else
        *out << result.status << " \"" << result.body.toStdString() << '"';
}

class CurlHttpClientTest : public ::testing::Test {
protected:
    // Proxy variables from the environment the tests run in are cleared, so they cannot reroute
    // requests. Tests that need a proxy set one through environment_.
    CurlHttpClientTest() { test::ClearProxyEnvironment(environment_); }

    // A new client on each call, so nothing carries over between Get calls within one test. Only
    // QuarvelError is turned into a result; any other exception propagates.
    GetResult Get(const QUrl& url, HttpClientSettings settings = test::TestSettings())
    {
        CurlHttpClient client(std::move(settings));
        try {
            const HttpResponse response = client.Get(url, pump_);
            return {response.statusCode, response.body, std::nullopt};
        } catch (const QuarvelError& error) {
            return {0, {}, error.Message()};
        }
    }

    test::ScopedEnvironment environment_;
    // Counts ProcessEvents calls; a test can hook onCall to act on a given call.
    test::CountingPump pump_;
};

GetResult Failure(const char* text)
{
    return {0, {}, QString::fromUtf8(text)};
}

TEST_F(CurlHttpClientTest, SendsExactlyTheRequestLinesInOrder)
{
    ScriptedHttpServer server({Answer(Response("HTTP/1.1 200 OK", "6"))});
    Get(server.Url(QStringLiteral("/apps/Quarvel/ver")));
    const QByteArray host = "127.0.0.1:" + QByteArray::number(server.Port());
    // Exactly one request, byte for byte, with the host given as address and port.
    EXPECT_EQ(server.Requests(), QList<QByteArray>{ExpectedRequest("/apps/Quarvel/ver", host)});
}

// The proxy stands in for a server on port 80 of a name no resolver knows, which shows the
// host line without a port and in its ASCII form.
TEST_F(CurlHttpClientTest, GoesThroughTheProxyTheEnvironmentNames)
{
    ScriptedHttpServer proxy({Answer(Response("HTTP/1.1 200 OK", "6"))});
    environment_.Set("http_proxy", proxy.Url(QString()).toEncoded());
    const GetResult result = Get(QUrl(QString::fromUtf8("http://b\xC3\xBC"
                                                        "cher.invalid/apps/Quarvel/ver")));
    EXPECT_EQ(result, (GetResult{200, "6", std::nullopt}));
    // Through a proxy, the request line carries the absolute URL instead of just the path.
    EXPECT_EQ(proxy.Requests(), QList<QByteArray>{ExpectedRequest("http://xn--bcher-kva.invalid/apps/Quarvel/ver",
                                                                  "xn--bcher-kva.invalid")});
}

// A web server sets HTTP_PROXY from a request's Proxy header, so only the lower-case name counts.
TEST_F(CurlHttpClientTest, IgnoresTheUpperCaseHttpProxyName)
{
    ScriptedHttpServer proxy({Answer(Response("HTTP/1.1 200 OK", "proxy"))});
    ScriptedHttpServer server({Answer(Response("HTTP/1.1 200 OK", "direct"))});
    environment_.Set("HTTP_PROXY", proxy.Url(QString()).toEncoded());
    EXPECT_EQ(Get(server.Url(QStringLiteral("/v"))), (GetResult{200, "direct", std::nullopt}));
    // The proxy received nothing, so the upper-case variable had no effect.
    EXPECT_TRUE(proxy.Requests().isEmpty());
}

struct ResponseCase {
    const char* name;
    QList<ServerReply> replies;
    GetResult expected;
    // Only the time-out cases shorten these; the other cases get limits long enough that they
    // never strike.
    std::chrono::milliseconds inactivityTimeout = 10s;
    std::chrono::milliseconds timeLimit = 20s;
};

class Responses : public CurlHttpClientTest, public ::testing::WithParamInterface<ResponseCase> { };

TEST_P(Responses, EndAsTheServerAnswered)
{
    ScriptedHttpServer server(GetParam().replies);
    EXPECT_EQ(Get(server.Url(QStringLiteral("/apps/Quarvel/ver")),
                  test::TestSettings(GetParam().inactivityTimeout, GetParam().timeLimit)),
              GetParam().expected);
}

// 1 << 20 is 1048576, the body cap named in the error message. A body of exactly this size passes,
// and one byte more fails.
const QByteArray OneMiB(1 << 20, '7');

// Header lines of a hundred bytes each, in all a little under or over the client's limit.
QByteArray HeaderLines(int count)
{
    QByteArray lines;
    // Each line is 9 + 4 + 2 + 83 + 2 = 100 bytes. So 1000 lines make 100000 bytes of header,
    // which passes, and 1100 lines make 110000 bytes, which is too large.
    for (int i = 0; i < count; ++i)
        lines += "X-Filler-" + QByteArray::number(i).rightJustified(4, '0') + ": " + QByteArray(83, 'f') + "\r\n";
    return lines;
}

QByteArray WithContentLength(const QByteArray& lengthLines, const QByteArray& body)
{
    // A 200 status line, the given Content-Length lines, the empty line that ends the header, then
    // the body.
    return "HTTP/1.1 200 OK\r\n" + lengthLines + "\r\n" + body;
}

// Expected when the connection closes before a final header is complete: mid-line, after the
// status line, after an interim 100, or within a redirection's header.
const GetResult HeaderIncomplete = Failure("HTTP header incomplete (connection closed prematurely)");
// Content-Length must be plain decimal digits within a signed 64-bit value, and must not be empty.
// A sign, a hex prefix or trailing text is refused. Several values, as separate lines or as a
// comma list, pass only when they all agree, and spaces or tabs around them do not matter.
const GetResult InvalidLength = Failure("Invalid Content-Length: value");
const GetResult HeaderTooLarge = Failure("Response header too large");

// A failing status such as 404, 500 or 503 raises its reason phrase as sent, trailing space
// included, or an empty message when there is none; 401 and 407 come back as results. An interim
// 100 is skipped, and a body may be chunked or end with the connection. The largest
// Content-Length, 9223372036854775807, is valid, so one byte sent leaves 9223372036854775806 to
// read. Under a 300 ms inactivity time-out a silent server fails, while one sending every 100 ms
// under 1 s succeeds; a 500 ms total limit ends a trickle that is never silent.
INSTANTIATE_TEST_SUITE_P(
    Cases, Responses,
    ::testing::Values(
        ResponseCase{
            "NotFoundGivesItsReasonPhrase", {Answer(Response("HTTP/1.1 404 Not Found", "gone"))}, Failure("Not Found")},
        ResponseCase{"UnusualReasonPhraseAsSent",
                     {Answer(Response("HTTP/1.1 500 Kaputt: D\xC3\xA4mon  entwichen ", "7"))},
                     Failure("Kaputt: D\xC3\xA4mon  entwichen ")},
        ResponseCase{"ServerErrorWithoutReasonPhrase", {Answer(Response("HTTP/1.1 503", ""))}, Failure("")},
        ResponseCase{"UnauthorisedReadsAsSuccess",
                     {Answer(Response("HTTP/1.1 401 Unauthorized", "6"))},
                     GetResult{401, "6", std::nullopt}},
        ResponseCase{"ProxyAuthenticationReadsAsSuccess",
                     {Answer(Response("HTTP/1.1 407 Proxy Authentication Required", "7"))},
                     GetResult{407, "7", std::nullopt}},
        ResponseCase{"NoContent", {Answer("HTTP/1.1 204 No Content\r\n\r\n")}, GetResult{204, "", std::nullopt}},
        ResponseCase{"ChunkedBody",
                     {Answer("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1\r\n1\r\n1\r\n2\r\n0\r\n\r\n")},
                     GetResult{200, "12", std::nullopt}},
        ResponseCase{
            "BodyEndedByClosing", {Answer("HTTP/1.0 200 OK\r\n\r\n7", Then::Close)}, GetResult{200, "7", std::nullopt}},
        ResponseCase{"InterimResponseBeforeTheAnswer",
                     {Answer("HTTP/1.1 100 Continue\r\n\r\n" + Response("HTTP/1.1 404 Not Here", ""))},
                     Failure("Not Here")},
        ResponseCase{"BodyCutShortIsAFailure",
                     {Answer("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n1", Then::Close)},
                     Failure("transfer closed with 1 bytes remaining to read")},
        ResponseCase{"ClosedBeforeTheStatusLine",
                     {Answer({}, Then::Close)},
                     Failure("HTTP no status code (connection closed prematurely)")},
        ResponseCase{
            "BodyAtTheSizeCap", {Answer(Response("HTTP/1.1 200 OK", OneMiB))}, GetResult{200, OneMiB, std::nullopt}},
        ResponseCase{"BodyOverTheSizeCap",
                     {Answer(Response("HTTP/1.1 200 OK", OneMiB + "7"))},
                     Failure("Response body larger than 1048576 bytes")},
        ResponseCase{"ChunkedBodyOverTheSizeCap",
                     {Answer("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n100000\r\n" + OneMiB
                             + "\r\n1\r\n7\r\n0\r\n\r\n")},
                     Failure("Response body larger than 1048576 bytes")},
        ResponseCase{"AcceptsAndNeverAnswers", {Answer({}, Then::Stall)}, Failure("Request aborted on timeout"), 300ms},
        ResponseCase{"StallsMidBody",
                     {Answer("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n12", Then::Stall)},
                     Failure("Request aborted on timeout"),
                     300ms},
        // Longer in all than the time-out, but never silent for long: the time-out counts from
        // the last traffic, not from the start.
        ResponseCase{"SlowButSteadyBody",
                     {ServerReply{.pieces = {"HTTP/1.1 200 OK\r\nContent-Length: 12\r\n\r\n", "1", "2", "3", "4", "5",
                                             "6", "7", "8", "9", "0", "1", "2"},
                                  .pauseBetweenPiecesMs = 100}},
                     GetResult{200, "123456789012", std::nullopt},
                     1s},
        // Never silent for the inactivity time-out, but longer in all than the GET may take.
        ResponseCase{"TrickleBeyondTheTimeLimit",
                     {test::Trickle("1234567890123456789", 100)},
                     Failure("Request aborted on timeout"),
                     1s,
                     500ms},
        ResponseCase{"ClosedInsideTheHeader", {Answer("HTTP/1.1 200 OK\r\nContent-Le", Then::Close)}, HeaderIncomplete},
        ResponseCase{"ClosedRightAfterTheStatusLine", {Answer("HTTP/1.1 200 OK\r\n", Then::Close)}, HeaderIncomplete},
        ResponseCase{
            "ClosedAfterAnInterimResponse", {Answer("HTTP/1.1 100 Continue\r\n\r\n", Then::Close)}, HeaderIncomplete},
        ResponseCase{"ClosedInsideTheHeaderOfARedirection",
                     {Answer("HTTP/1.1 302 Found\r\nLocation: /r1\r\n", Then::Close)},
                     HeaderIncomplete},
        ResponseCase{"ContentLengthBeyondSixtyFourBits",
                     {Answer(WithContentLength("Content-Length: 99999999999999999999\r\n", "6"), Then::Close)},
                     InvalidLength},
        ResponseCase{"ContentLengthInHexadecimal",
                     {Answer(WithContentLength("Content-Length: 0x1\r\n", "6"), Then::Close)},
                     InvalidLength},
        ResponseCase{"ContentLengthWithTextAfterTheDigits",
                     {Answer(WithContentLength("Content-Length: 1x\r\n", "6"), Then::Close)},
                     InvalidLength},
        ResponseCase{"ContentLengthWithASign",
                     {Answer(WithContentLength("Content-Length: +1\r\n", "6"), Then::Close)},
                     InvalidLength},
        ResponseCase{"NegativeContentLength",
                     {Answer(WithContentLength("Content-Length: -1\r\n", "6"), Then::Close)},
                     InvalidLength},
        ResponseCase{
            "EmptyContentLength", {Answer(WithContentLength("Content-Length:\r\n", "6"), Then::Close)}, InvalidLength},
        ResponseCase{"ContentLengthsThatDiffer",
                     {Answer(WithContentLength("Content-Length: 5\r\nContent-Length: 1\r\n", "6"), Then::Close)},
                     InvalidLength},
        ResponseCase{"ContentLengthListThatDiffers",
                     {Answer(WithContentLength("content-length: 1, 5\r\n", "6"), Then::Close)},
                     InvalidLength},
        ResponseCase{"EqualContentLengthsAgree",
                     {Answer(WithContentLength("Content-Length: 1\r\nContent-Length:\t1 , 1 \r\n", "6"))},
                     GetResult{200, "6", std::nullopt}},
        ResponseCase{"LargestContentLengthIsAValueStillCutShort",
                     {Answer(WithContentLength("Content-Length: 9223372036854775807\r\n", "6"), Then::Close)},
                     Failure("transfer closed with 9223372036854775806 bytes remaining to read")},
        ResponseCase{"OneHeaderLineOfAMebibyte",
                     {Answer("HTTP/1.1 200 OK\r\nX-Filler: " + OneMiB + "\r\nContent-Length: 1\r\n\r\n6")},
                     HeaderTooLarge},
        ResponseCase{"HeaderLinesOverTheLimit",
                     {Answer("HTTP/1.1 200 OK\r\n" + HeaderLines(1100) + "Content-Length: 1\r\n\r\n6")},
                     HeaderTooLarge},
        ResponseCase{"HeaderLinesUnderTheLimit",
                     {Answer("HTTP/1.1 200 OK\r\n" + HeaderLines(1000) + "Content-Length: 1\r\n\r\n6")},
                     GetResult{200, "6", std::nullopt}}),
    test::CaseName());

// requestTargets lists, in order, the targets the server must receive; each is expanded into the
// full expected request.
struct RedirectCase {
    const char* name;
    QList<ServerReply> replies;
    GetResult expected;
    QList<QByteArray> requestTargets;
};

class Redirections : public CurlHttpClientTest, public ::testing::WithParamInterface<RedirectCase> { };

TEST_P(Redirections, AreFollowedUpToFive)
{
    ScriptedHttpServer server(GetParam().replies);
    EXPECT_EQ(Get(server.Url(QStringLiteral("/apps/Quarvel/ver"))), GetParam().expected);
    const QByteArray host = "127.0.0.1:" + QByteArray::number(server.Port());
    QList<QByteArray> expectedRequests;
    for (const QByteArray& target : GetParam().requestTargets)
        expectedRequests.append(ExpectedRequest(target, host));
    EXPECT_EQ(server.Requests(), expectedRequests);
}

// Statuses 301, 302, 303, 307 and 308 are followed, each time with a plain GET. After five of
// them, the sixth redirection is returned as the answer: here 302 with body "x", after six
// requests. Relative locations resolve against the current URL: "ver2" from /apps/Quarvel/ver
// gives /apps/Quarvel/ver2, and "../up?q=1" from there gives /apps/up?q=1. A 301 without Location
// and a 300 with one are both final answers.
INSTANTIATE_TEST_SUITE_P(
    Cases, Redirections,
    ::testing::Values(
        RedirectCase{"ChainOfFiveThenTheDocument",
                     {Redirect(301, "/r1", "dropped"), Redirect(302, "/r2"), Redirect(303, "/r3"), Redirect(307, "/r4"),
                      Redirect(308, "/r5"), Answer(Response("HTTP/1.1 200 OK", "7"))},
                     GetResult{200, "7", std::nullopt},
                     {"/apps/Quarvel/ver", "/r1", "/r2", "/r3", "/r4", "/r5"}},
        RedirectCase{"LoopEndsWithTheSixthRedirection",
                     {Redirect(302, "/loop", "x")},
                     GetResult{302, "x", std::nullopt},
                     {"/apps/Quarvel/ver", "/loop", "/loop", "/loop", "/loop", "/loop"}},
        RedirectCase{"RelativeLocations",
                     {Redirect(301, "ver2"), Redirect(301, "../up?q=1"), Answer(Response("HTTP/1.1 200 OK", "6"))},
                     GetResult{200, "6", std::nullopt},
                     {"/apps/Quarvel/ver", "/apps/Quarvel/ver2", "/apps/up?q=1"}},
        RedirectCase{"RedirectionToAFailure",
                     {Redirect(301, "/gone"), Answer(Response("HTTP/1.1 410 Gone Away", ""))},
                     Failure("Gone Away"),
                     {"/apps/Quarvel/ver", "/gone"}},
        RedirectCase{"RedirectionWithoutLocationIsTheAnswer",
                     {Answer(Response("HTTP/1.1 301 Moved", "6"))},
                     GetResult{301, "6", std::nullopt},
                     {"/apps/Quarvel/ver"}},
        RedirectCase{"MultipleChoicesIsNotFollowed",
                     {Answer(Response("HTTP/1.1 300 Multiple Choices", "", "Location: /elsewhere\r\n"))},
                     GetResult{300, "", std::nullopt},
                     {"/apps/Quarvel/ver"}}),
    test::CaseName());

TEST_F(CurlHttpClientTest, RedirectionToAnotherServerNamesThatServer)
{
    ScriptedHttpServer other({Answer(Response("HTTP/1.1 200 OK", "7"))});
    const QByteArray otherHost = "localhost:" + QByteArray::number(other.Port());
    ScriptedHttpServer first({Redirect(301, "http://" + otherHost + "/there")});
    EXPECT_EQ(Get(first.Url(QStringLiteral("/apps/Quarvel/ver"))), (GetResult{200, "7", std::nullopt}));
    EXPECT_EQ(other.Requests(), QList<QByteArray>{ExpectedRequest("/there", otherHost)});
}

// A server may name any address; only the web's own schemes are followed, never a local file.
TEST_F(CurlHttpClientTest, RedirectionToAFileIsRefused)
{
    ScriptedHttpServer server({Redirect(301, "file:///etc/hostname")});
    const GetResult result = Get(server.Url(QStringLiteral("/apps/Quarvel/ver")));
    ASSERT_TRUE(result.error.has_value());
    EXPECT_TRUE(result.error->contains(QLatin1String("file"))) << result.error->toStdString();
    // Only the first request reached the server, and the error names the file scheme.
    EXPECT_EQ(server.Requests().size(), 1);
}

// Each request is answered well within the time limit, the chain of them is not.
TEST_F(CurlHttpClientTest, TimeLimitCoversTheWholeChainOfRedirections)
{
    // Each redirection arrives in two pieces 400 ms apart, well inside the 10 s inactivity
    // time-out. Three of them take about 1.2 s, which is beyond the 1 s limit.
    const auto slowRedirect = [](const QByteArray& location) {
        return ServerReply{
            .pieces = {"HTTP/1.1 302 Found\r\nLocation: " + location + "\r\n", "Content-Length: 0\r\n\r\n"},
            .pauseBetweenPiecesMs = 400};
    };
    ScriptedHttpServer server(
        {slowRedirect("/r1"), slowRedirect("/r2"), slowRedirect("/r3"), Answer(Response("HTTP/1.1 200 OK", "6"))});
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(Get(server.Url(QStringLiteral("/v")), test::TestSettings(10s, 1s)),
              Failure("Request aborted on timeout"));
    // The limit ends the GET long before the chain could finish. The third request, sent at about
    // 800 ms, is the last one.
    EXPECT_LT(timer.elapsed(), 3000);
    EXPECT_EQ(server.Requests().size(), 3);
}

TEST_F(CurlHttpClientTest, ClosedPortCannotConnect)
{
    // The message combines the system's own text for ECONNREFUSED with its number, so the
    // expectation follows the platform's wording.
    const QString expected = QStringLiteral("can't connect: %1 (Error #%2)")
                                 .arg(QString::fromStdString(std::system_category().message(ECONNREFUSED)))
                                 .arg(ECONNREFUSED);
    const QUrl url(QStringLiteral("http://127.0.0.1:%1/apps/Quarvel/ver").arg(test::ClosedPort()));
    EXPECT_EQ(Get(url), (GetResult{0, {}, expected}));
}

TEST_F(CurlHttpClientTest, UnknownNameCannotBeResolved)
{
    // Names under .invalid are reserved never to resolve, so this failure does not depend on the
    // network.
    EXPECT_EQ(Get(QUrl(QStringLiteral("http://quarvel.invalid/apps/Quarvel/ver"))),
              Failure("can't resolve hostname to IP address"));
}

// The server answers only once the pump has run a number of times, so the request can only
// end if the pump keeps turning while the request waits.
TEST_F(CurlHttpClientTest, PumpKeepsTurningWhileTheServerWaits)
{
    ScriptedHttpServer server({ServerReply{.pieces = {Response("HTTP/1.1 200 OK", "7")}, .waitForRelease = true}});
    // call is the pump's call count; the server answers only after the twentieth call releases it.
    pump_.onCall = [&server](int call) {
        if (call == 20)
            server.Release();
    };
    EXPECT_EQ(Get(server.Url(QStringLiteral("/v"))), (GetResult{200, "7", std::nullopt}));
    EXPECT_GE(pump_.calls, 20);
}

// The window's pump: the application's pending events, such as a click on another control.
class ApplicationPump : public EventPump {
public:
    // Runs the pending events and timers of the current thread, as a window's event loop would.
    void ProcessEvents() override { QCoreApplication::processEvents(); }
};

TEST_F(CurlHttpClientTest, EventPostedDuringTheRequestIsHandledWhileItWaits)
{
    ScriptedHttpServer server({ServerReply{.pieces = {Response("HTTP/1.1 200 OK", "7")}, .waitForRelease = true}});
    bool handled = false;
    // A zero-delay timer fires only when events are processed. No event loop runs here, so only
    // the pump inside Get can run it, and the server answers only after that.
    QTimer::singleShot(0, [&] {
        handled = true;
        server.Release();
    });
    CurlHttpClient client(test::TestSettings());
    ApplicationPump pump;
    EXPECT_EQ(client.Get(server.Url(QStringLiteral("/v")), pump).body, "7");
    EXPECT_TRUE(handled);
}

TEST_F(CurlHttpClientTest, AbortEndsAWaitingRequestAndTheNextOneRuns)
{
    ScriptedHttpServer server({Answer({}, Then::Stall), Answer(Response("HTTP/1.1 200 OK", "6"))});
    CurlHttpClient client(test::TestSettings());
    // Abort is called from within the third pump call, while the first reply stalls.
    pump_.onCall = [&client](int call) {
        if (call == 3)
            client.Abort();
    };
    EXPECT_THROW(client.Get(server.Url(QStringLiteral("/v")), pump_), HttpAborted);
    // The GET ended on the very call that aborted it, with no further pump turn.
    EXPECT_EQ(pump_.calls, 3);

    pump_.onCall = nullptr;
    // The same client serves the next GET from the second reply, so it is still usable after an
    // abort.
    EXPECT_EQ(client.Get(server.Url(QStringLiteral("/v")), pump_).body, "6");
}

TEST_F(CurlHttpClientTest, AbortBetweenRequestsDoesNotEndTheNext)
{
    ScriptedHttpServer server({Answer(Response("HTTP/1.1 200 OK", "6"))});
    CurlHttpClient client(test::TestSettings());
    // An Abort while no request is running is not remembered: the next GET completes normally.
    client.Abort();
    EXPECT_EQ(client.Get(server.Url(QStringLiteral("/v")), pump_).body, "6");
}

} // namespace
} // namespace quarvel
