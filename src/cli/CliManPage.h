#pragma once

#include <QString>

namespace quarvel {

struct CliCommandSpec;

// quarvel-cli's manual page in roff, written from the same table as its help.
class CliManPage {
public:
    static QString Text();

private:
    static QString Synopsis();
    static QString SynopsisOf(const CliCommandSpec& command);
    static QString Commands();
    static QString Options();
    static QString ExitStatus();
    static QString Examples();
};

} // namespace quarvel
