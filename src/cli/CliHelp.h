#pragma once

#include "cli/CliOptions.h"

#include <QString>

namespace quarvel {

// The usage texts --help prints, for the program, for each group of commands and for each command.
class CliHelp {
public:
    static QString UsageOf(CliCommand command);
    static QString VersionLine();

private:
    static QString ProgramUsage();
    static QString GroupUsage(CliCommand group);
    static QString CommandUsage(CliCommand command);
};

} // namespace quarvel
