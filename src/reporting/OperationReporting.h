#pragma once

namespace quarvel {

class EventPump;
class LogSink;
class ProgressSink;

// Where one long operation reports: its log lines, its progress and the pump that keeps the
// window alive while it runs.
struct OperationReporting {
    LogSink& log;
    ProgressSink& progress;
    EventPump& pump;
};

} // namespace quarvel
