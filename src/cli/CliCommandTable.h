#pragma once

#include "cli/CliOptions.h"
#include "fileops/BatchOperation.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace quarvel {

// One option as the parser reads it and the help, the manual page and the completion show it.
struct CliOptionSpec {
    const char* name; // without its leading dashes
    const char* value; // the value's placeholder: FILE, DIR, a|b for a choice; nullptr for a flag
    const char* text; // what it does, as one help line says it
    bool required = false;
};

// One command: the words that name it and what it takes.
struct CliCommandSpec {
    CliCommand command;
    const char* words;
    const char* summary; // its line in the program's list of commands
    const char* description; // the paragraph its help starts with
    QStringList options; // the options it lists, in the order its help shows them
    QStringList implied; // options always in force that it still takes, and never lists
    // The placeholder of the one word it may take after its own, nullptr for none: "JOURNAL".
    const char* operand = nullptr;
    // The batch operation it runs; nothing for the commands that only read.
    std::optional<BatchOperation> batch = std::nullopt;
};

// A word that names no command alone but the commands that start with it.
struct CliGroupSpec {
    CliCommand command;
    const char* word;
};

struct CliExitStatus {
    int status;
    const char* meaning;
};

// The command line's one description of itself, from which the parser, the help, the manual page
// and the bash completion all read, so that none of them can offer what another refuses.
class CliCommandTable {
public:
    static const std::vector<CliCommandSpec>& Commands();
    static const std::vector<CliGroupSpec>& Groups();
    static const std::vector<CliOptionSpec>& Options();
    static const std::vector<CliExitStatus>& ExitStatuses();

    // The options every command and group takes besides its own: --help and --version.
    static const QStringList& CommonOptions();
    // An option's name as it is typed: "--" and the name.
    static QString Dashed(const QString& name);
    // Nullptr for a command or a group the table does not hold.
    static const CliCommandSpec* CommandOf(CliCommand command);
    static const CliGroupSpec* GroupOf(CliCommand command);
    // The batch operation the command runs; nothing for the commands that only read.
    static std::optional<BatchOperation> BatchOperationOf(CliCommand command);
    // Throws std::out_of_range for a name the table does not hold.
    static const CliOptionSpec& Option(const QString& name);
    // The commands whose names start with the group's word, in the table's order.
    static std::vector<const CliCommandSpec*> CommandsOf(const CliGroupSpec& group);
    // The word after the group's in the command's name.
    static QString SubCommandOf(const CliCommandSpec& command);
    // What the program does, as its help and its manual page open.
    static QString ProgramDescription();
    // The paragraph a command's help starts with, with what every command that walks a name list adds.
    static QString DescriptionOf(const CliCommandSpec& command);
};

} // namespace quarvel
