#include "net/CurlTransfer.h"

#include "base/QuarvelError.h"
#include "net/HttpAborted.h"
#include "text/TextFunctions.h"

#include <charconv>
#include <new>
#include <system_error>

namespace quarvel {

namespace {

// The longest the window waits for its events while a request is waiting for the network.
constexpr int PollMs = 10;
// The header lines one request may receive in all, interim responses included; a server that
// sends more is refused before it fills the memory with lines nobody reads.
constexpr qint64 MaxHeaderBytes = 100 * 1024;

const QString HeaderTooLargeText = QStringLiteral("Response header too large");
const QString HeaderIncompleteText = QStringLiteral("HTTP header incomplete (connection closed prematurely)");

QString CurlText(const char* text)
{
    return QString::fromUtf8(text);
}

void CheckMulti(CURLMcode code)
{
    if (code != CURLM_OK)
        throw QuarvelError(CurlText(curl_multi_strerror(code)));
}

QByteArrayView WithoutLineEnd(QByteArrayView line)
{
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

// The status line is the version, a blank, three digits, a blank and the reason phrase.
QByteArrayView AfterVersion(QByteArrayView statusLine)
{
    const qsizetype blank = statusLine.indexOf(' ');
    return blank < 0 ? QByteArrayView() : statusLine.sliced(blank + 1);
}

QString ReasonPhraseOf(QByteArrayView statusLine)
{
    const QByteArrayView rest = AfterVersion(statusLine);
    return rest.size() > 4 && rest[3] == ' ' ? AnsiToText(rest.sliced(4)) : QString();
}

int StatusCodeOf(QByteArrayView statusLine)
{
    const QByteArrayView rest = AfterVersion(statusLine);
    return rest.size() >= 3 ? rest.first(3).toInt() : 0;
}

std::optional<qint64> DecimalNumber(QByteArrayView text)
{
    // from_chars would take a minus sign.
    if (text.isEmpty() || text.front() < '0' || text.front() > '9')
        return std::nullopt;
    qint64 number = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return number;
}

// One decimal number, or a list of equal ones where a proxy merged repeated headers. libcurl
// reads only the leading digits of the last header, so "0x2", "1, 5" or a number beyond 64
// bits would cut the body short or leave its end to the closing of the connection.
std::optional<qint64> DeclaredLength(QByteArrayView value)
{
    std::optional<qint64> length;
    for (qsizetype start = 0; start <= value.size();) {
        qsizetype comma = value.indexOf(',', start);
        if (comma < 0)
            comma = value.size();
        const std::optional<qint64> number = DecimalNumber(value.sliced(start, comma - start).trimmed());
        if (!number || (length && *length != *number))
            return std::nullopt;
        length = number;
        start = comma + 1;
    }
    return length;
}

bool StartsWithName(QByteArrayView line, QByteArrayView name)
{
    return line.size() >= name.size() && qstrnicmp(line.data(), name.data(), size_t(name.size())) == 0;
}

int DefaultPort(const QUrl& url)
{
    return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80;
}

// The host in its ASCII form, with the port only where it is not the scheme's own.
QByteArray HostLine(const QUrl& url)
{
    QByteArray host = QUrl::toAce(url.host().trimmed());
    if (host.contains(':'))
        host = '[' + host + ']';
    const int port = url.port();
    if (port != -1 && port != DefaultPort(url))
        host += ':' + QByteArray::number(port);
    return "Host: " + host;
}

void AppendHeader(curl_slist*& list, const QByteArray& line)
{
    curl_slist* extended = curl_slist_append(list, line.constData());
    if (!extended)
        throw std::bad_alloc();
    list = extended;
}

} // namespace

CurlTransfer::CurlTransfer(CURLM* multi, const QUrl& url, const HttpClientSettings& settings)
    : multi_(multi)
    , easy_(curl_easy_init())
    , settings_(settings)
{
    if (!easy_)
        throw std::bad_alloc();
    BuildHeaders(url);
    SetOption(CURLOPT_URL, url.adjusted(QUrl::RemoveFragment).toEncoded().constData());
    SetOption(CURLOPT_HTTPGET, 1L);
    SetOption(CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    SetOption(CURLOPT_IPRESOLVE, long(CURL_IPRESOLVE_V4));
    SetOption(CURLOPT_PROTOCOLS_STR, "http,https");
    SetOption(CURLOPT_NOSIGNAL, 1L);
    SetOption(CURLOPT_HTTPHEADER, headers_);
    SetOption(CURLOPT_ERRORBUFFER, errorText_);
    SetOption(CURLOPT_HEADERFUNCTION, &CurlTransfer::OnHeader);
    SetOption(CURLOPT_HEADERDATA, static_cast<void*>(this));
    SetOption(CURLOPT_WRITEFUNCTION, &CurlTransfer::OnBody);
    SetOption(CURLOPT_WRITEDATA, static_cast<void*>(this));
}

CurlTransfer::~CurlTransfer()
{
    if (added_)
        curl_multi_remove_handle(multi_, easy_);
    curl_easy_cleanup(easy_);
    curl_slist_free_all(headers_);
}

template <typename Value>
void CurlTransfer::SetOption(CURLoption option, Value value)
{
    const CURLcode code = curl_easy_setopt(easy_, option, value);
    if (code != CURLE_OK)
        throw QuarvelError(CurlText(curl_easy_strerror(code)));
}

// libcurl writes its own Host line first and adds lines of its own; a header named with no
// value removes libcurl's line, so the list below is exactly what goes on the wire, in order.
void CurlTransfer::BuildHeaders(const QUrl& url)
{
    AppendHeader(headers_, "Host:");
    AppendHeader(headers_, "Accept: " + settings_.accept);
    AppendHeader(headers_, "User-Agent: " + settings_.agent);
    AppendHeader(headers_, HostLine(url));
    AppendHeader(headers_, "Proxy-Connection:");
}

HttpResponse CurlTransfer::Run(EventPump& pump, const bool& abortRequested, Clock::time_point deadline)
{
    CheckMulti(curl_multi_add_handle(multi_, easy_));
    added_ = true;
    Clock::time_point lastTraffic = Clock::now();
    qint64 trafficSeen = 0;
    for (;;) {
        int running = 0;
        CheckMulti(curl_multi_perform(multi_, &running));
        const Clock::time_point now = Clock::now();
        if (const qint64 traffic = Traffic(); traffic != trafficSeen) {
            trafficSeen = traffic;
            lastTraffic = now;
        }
        if (running == 0)
            return Finish();
        if (now - lastTraffic >= settings_.inactivityTimeout || now >= deadline)
            throw QuarvelError(QStringLiteral("Request aborted on timeout"));
        CheckMulti(curl_multi_poll(multi_, nullptr, 0, PollMs, nullptr));
        pump.ProcessEvents();
        if (abortRequested)
            throw HttpAborted();
    }
}

size_t CurlTransfer::OnHeader(char* data, size_t size, size_t count, void* self)
{
    const size_t length = size * count;
    return static_cast<CurlTransfer*>(self)->ReadHeaderLine(QByteArrayView(data, qsizetype(length))) ? length : 0;
}

size_t CurlTransfer::OnBody(char* data, size_t size, size_t count, void* self)
{
    const size_t length = size * count;
    return static_cast<CurlTransfer*>(self)->AcceptBody(QByteArrayView(data, qsizetype(length))) ? length : 0;
}

// Every response libcurl reads starts with its status line, interim ones included, so each
// status line starts the record of the response afresh. Lines after the final response's
// empty line are the trailers of a chunked body and say nothing about the response.
bool CurlTransfer::ReadHeaderLine(QByteArrayView line)
{
    bytesReceived_ += line.size();
    headerBytes_ += line.size();
    if (headerBytes_ > MaxHeaderBytes)
        return Refuse(HeaderTooLargeText);
    line = WithoutLineEnd(line);
    if (line.startsWith("HTTP/")) {
        StartResponse(line);
        return true;
    }
    if (headerComplete_)
        return true;
    if (line.isEmpty()) {
        headerComplete_ = statusCode_ >= 200;
        return true;
    }
    constexpr QByteArrayView LocationName = "Location:";
    constexpr QByteArrayView ContentLengthName = "Content-Length:";
    if (location_.isEmpty() && StartsWithName(line, LocationName))
        location_ = AnsiToText(line.sliced(LocationName.size()).trimmed());
    else if (StartsWithName(line, ContentLengthName))
        return ReadContentLength(line.sliced(ContentLengthName.size()));
    return true;
}

void CurlTransfer::StartResponse(QByteArrayView statusLine)
{
    statusSeen_ = true;
    statusCode_ = StatusCodeOf(statusLine);
    reasonPhrase_ = ReasonPhraseOf(statusLine);
    headerComplete_ = false;
    contentLength_.reset();
    location_.clear();
}

// Every Content-Length line of a response must declare the same length, so that libcurl's
// reading of the last one is the only reading there is.
bool CurlTransfer::ReadContentLength(QByteArrayView value)
{
    const std::optional<qint64> declared = DeclaredLength(value);
    if (!declared || (contentLength_ && *contentLength_ != *declared))
        return Refuse(QStringLiteral("Invalid Content-Length: value"));
    contentLength_ = declared;
    return true;
}

bool CurlTransfer::AcceptBody(QByteArrayView bytes)
{
    bytesReceived_ += bytes.size();
    if (body_.size() + bytes.size() > settings_.maxBodyBytes)
        return Refuse(QStringLiteral("Response body larger than %1 bytes").arg(settings_.maxBodyBytes));
    body_.append(bytes);
    return true;
}

// Ends the transfer from one of libcurl's callbacks, which then fails with a write error that
// says nothing; the reason given here is the one reported.
bool CurlTransfer::Refuse(const QString& reason)
{
    refusal_ = reason;
    return false;
}

// Grows with every step that shows the other side alive: the connection made, the request
// sent, any byte received.
qint64 CurlTransfer::Traffic() const
{
    curl_off_t connectTime = 0;
    long requestBytes = 0;
    curl_easy_getinfo(easy_, CURLINFO_CONNECT_TIME_T, &connectTime);
    curl_easy_getinfo(easy_, CURLINFO_REQUEST_SIZE, &requestBytes);
    return bytesReceived_ + requestBytes + (connectTime > 0 ? 1 : 0);
}

// A transfer that ended without a result message read nothing that could be trusted.
CURLcode CurlTransfer::Result() const
{
    CURLcode result = CURLE_GOT_NOTHING;
    int left = 0;
    while (const CURLMsg* message = curl_multi_info_read(multi_, &left)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == easy_)
            result = message->data.result;
    }
    return result;
}

HttpResponse CurlTransfer::Finish()
{
    const CURLcode result = Result();
    if (result != CURLE_OK)
        throw QuarvelError(FailureText(result));
    // libcurl takes a connection closed inside the header for the end of a response without a body.
    if (!headerComplete_)
        throw QuarvelError(HeaderIncompleteText);
    long statusCode = 0;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &statusCode);
    return HttpResponse{int(statusCode), reasonPhrase_, std::move(body_)};
}

QString CurlTransfer::FailureText(CURLcode code) const
{
    if (!refusal_.isEmpty())
        return refusal_;
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("can't resolve hostname to IP address");
    case CURLE_COULDNT_CONNECT:
        return ConnectFailureText();
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
        if (!statusSeen_)
            return QStringLiteral("HTTP no status code (connection closed prematurely)");
        if (!headerComplete_)
            return HeaderIncompleteText;
        break;
    case CURLE_OUT_OF_MEMORY:
        // libcurl holds each header line whole and reports one beyond its own limit this way.
        if (!headerComplete_)
            return HeaderTooLargeText;
        break;
    default:
        break;
    }
    return CurlText(errorText_[0] != '\0' ? errorText_ : curl_easy_strerror(code));
}

QString CurlTransfer::ConnectFailureText() const
{
    long osError = 0;
    curl_easy_getinfo(easy_, CURLINFO_OS_ERRNO, &osError);
    const QString reason = osError != 0 ? QString::fromStdString(std::system_category().message(int(osError)))
                                        : CurlText(errorText_);
    return QStringLiteral("can't connect: %1 (Error #%2)").arg(reason).arg(osError);
}

} // namespace quarvel
