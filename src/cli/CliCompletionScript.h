#pragma once

#include <QString>

namespace quarvel {

struct CliOptionSpec;

// The bash completion of quarvel-cli, written from the same table as its help: the commands, each
// group's subcommands, each command's options and the values an option's placeholder allows.
class CliCompletionScript {
public:
    static QString Text();

private:
    static QString ValuedOptionsPattern();
    static QString ValueArms();
    static QString ValueArmOf(const CliOptionSpec& option);
    static QString NextWordArms();
    static QString WordArms();
};

} // namespace quarvel
