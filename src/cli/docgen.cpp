// Build-time helper: writes quarvel-cli's manual page and bash completion from its table of
// commands and options, so that neither can drift from the help.
#include "cli/CliCompletionScript.h"
#include "cli/CliManPage.h"

#include <QFile>

#include <cstdio>

namespace {

bool Write(const char* path, const QString& text)
{
    QFile file(QString::fromLocal8Bit(path));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) >= 0 && file.flush())
        return true;
    std::fprintf(stderr, "quarvel-cli-docgen: cannot write %s: %s\n", path, qPrintable(file.errorString()));
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fputs("Usage: quarvel-cli-docgen MAN-PAGE COMPLETION-SCRIPT\n", stderr);
        return 2;
    }
    const bool written = Write(argv[1], quarvel::CliManPage::Text())
                         && Write(argv[2], quarvel::CliCompletionScript::Text());
    return written ? 0 : 1;
}
