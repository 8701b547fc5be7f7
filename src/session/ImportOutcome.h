#pragma once

#include <QString>

namespace quarvel {

// What became of an import: the machines it read replaced the tables, or it was refused and the
// tables are as they were.
struct ImportOutcome {
    bool loaded = false;
    bool stopped = false; // refused because stopping was asked for
    QString refusal; // why it was refused, for a log line or an error message

    static ImportOutcome Loaded() { return {true, false, QString()}; }
    static ImportOutcome Refused(QString reason, bool stopped = false) { return {false, stopped, std::move(reason)}; }
};

} // namespace quarvel
