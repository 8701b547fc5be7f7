#pragma once

#include <QStringList>

namespace quarvel {

// The program's arguments as texts. A file name on Linux is bytes and need not be UTF-8, while
// a text cannot hold a byte that is not: such an argument (or the value of such an --option=)
// that names an existing file or folder is opened, and stands in the texts as the open file's
// name under /proc/self/fd, which reaches the very same file. Any other argument is decoded as
// the system's text, as Qt does.
QStringList ArgumentsKeepingPathBytes(int argc, char* argv[]);

} // namespace quarvel
