#pragma once

#include <QString>

namespace quarvel {

// The log: every report is one line appended at its end.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void AppendLine(const QString& line) = 0;
};

// The log of work whose lines nobody is to read: the command line's import steps, whose lines
// would only mix into the rows a script reads, and the session's own checks.
class SilentLog final : public LogSink {
public:
    void AppendLine(const QString&) override { }
};

} // namespace quarvel
