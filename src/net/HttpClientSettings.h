#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <chrono>

namespace quarvel {

// The longest one GET may take in all, its redirections included: a server that trickles a
// byte now and then never falls silent for long, yet must not keep the caller waiting for ever.
inline constexpr std::chrono::seconds GetTimeLimit{120};

// How the HTTP client asks and how long it waits. The defaults are the program's; tests
// shorten the time-outs so a silent or trickling server costs them a moment instead of minutes.
struct HttpClientSettings {
    QByteArray agent = "Mozilla/4.0";
    QByteArray accept = "image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*";
    int maxRedirections = 5;
    // Time without any traffic, counted from the start of a request or its last traffic,
    // after which the request is abandoned.
    std::chrono::milliseconds inactivityTimeout{30000};
    // Time from the start of a GET after which it is abandoned, whatever the traffic.
    std::chrono::milliseconds timeLimit = GetTimeLimit;
    // A body beyond this is refused instead of being held in memory.
    qsizetype maxBodyBytes = qsizetype(1) << 20;
};

} // namespace quarvel
