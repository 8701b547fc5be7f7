#pragma once

#include "net/HttpClientSettings.h"
#include "support/ScopedEnvironment.h"
#include "support/ScriptedHttpServer.h"

#include <QByteArray>

#include <chrono>

namespace quarvel::test {

// A complete response with its Content-Length.
inline QByteArray Response(const QByteArray& statusLine, const QByteArray& body, const QByteArray& headers = {})
{
    return statusLine + "\r\n" + headers + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

inline ServerReply Answer(const QByteArray& bytes, ServerReply::Then then = ServerReply::Then::KeepOpen)
{
    return ServerReply{.pieces = {bytes}, .then = then};
}

inline ServerReply Redirect(int status, const QByteArray& location, const QByteArray& body = {})
{
    return Answer(
        Response("HTTP/1.1 " + QByteArray::number(status) + " Moved", body, "Location: " + location + "\r\n"));
}

// Settings that give up on a silent or trickling server within moments; tests about the
// time-outs shorten them further.
inline HttpClientSettings TestSettings(std::chrono::milliseconds inactivityTimeout = std::chrono::seconds(10),
                                       std::chrono::milliseconds timeLimit = std::chrono::seconds(20))
{
    HttpClientSettings settings;
    settings.inactivityTimeout = inactivityTimeout;
    settings.timeLimit = timeLimit;
    return settings;
}

// A reply that sends the header at once and then the body a byte at a time, pauseMs apart.
inline ServerReply Trickle(const QByteArray& body, int pauseMs)
{
    ServerReply reply{.pieces = {"HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n"},
                      .pauseBetweenPiecesMs = pauseMs};
    for (const char byte : body)
        reply.pieces.append(QByteArray(1, byte));
    return reply;
}

// Keeps proxies a developer's environment may set away from requests to the test's own server.
inline void ClearProxyEnvironment(ScopedEnvironment& environment)
{
    for (const char* name :
         {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY"})
        environment.Unset(name);
}

} // namespace quarvel::test
