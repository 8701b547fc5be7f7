#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace quarvel {

class EventPump;

// How a program run by RunHidden ended.
struct ProgramEnd {
    bool stopped = false; // it was ended because stopping was asked for
    bool crashed = false; // it ended on a signal
    int exitStatus = 0; // its exit status, when it neither crashed nor was stopped
    QString lastErrorLine; // the last line it wrote on its standard error, empty when none

    bool Succeeded() const { return !stopped && !crashed && exitStatus == 0; }
};

// Runs a program, exactly as named, without a shell and without a window, its standard output
// written to outputFile, and waits for it to end while letting the window process its events
// every 10 ms. When shouldStop answers true, the program is ended (asked first, then killed)
// and the run counts as stopped. The output is collected under outputFile + ".part" and takes
// its final name only when the program has succeeded, so an earlier outputFile is kept
// otherwise. Throws "Cannot create file "%s". %s" when the output cannot be created, and
// "System Error.  Code: %d." with the system's text when the program cannot start.
ProgramEnd RunHidden(const QString& program, const QStringList& arguments, const QString& outputFile, EventPump& pump,
                     const std::function<bool()>& shouldStop = {});

} // namespace quarvel
