#pragma once

#include "reporting/LogSink.h"
#include "reporting/ProgressSink.h"
#include "reporting/Prompts.h"

#include <QString>

namespace quarvel::bench {

// The benchmarks run without a window: the log keeps only its last line to show, and
// progress goes nowhere.
class LastLineLog : public LogSink {
public:
    void AppendLine(const QString& line) override { last = line; }
    QString last;
};

class NoProgress : public ProgressSink {
public:
    void SetMaximum(int) override { }
    void SetPosition(int) override { }
};

// Nobody answers: every question is No.
class NoPrompts : public Prompts {
public:
    void ShowMessage(const QString&) override { }
    void ShowError(const QString&) override { }
    bool AskYesNo(const QString&) override { return false; }
};

} // namespace quarvel::bench
