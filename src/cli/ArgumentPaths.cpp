#include "cli/ArgumentPaths.h"

#include <QByteArray>
#include <QString>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#endif

namespace quarvel {

namespace {

#ifdef Q_OS_LINUX
// The open file's name under /proc, or nothing when bytes name no file. The file stays open for
// the rest of the run, as the name is only good while it is.
QString OpenedName(const QByteArray& bytes)
{
    const int file = ::open(bytes.constData(), O_PATH | O_CLOEXEC);
    if (file < 0)
        return QString();
    return QStringLiteral("/proc/self/fd/%1").arg(file);
}

QString ArgumentText(const QByteArray& bytes)
{
    if (QByteArrayView(bytes).isValidUtf8())
        return QString::fromLocal8Bit(bytes);
    if (const QString opened = OpenedName(bytes); !opened.isEmpty())
        return opened;
    const qsizetype equals = bytes.indexOf('=');
    if (bytes.startsWith("--") && equals > 0) {
        if (const QString opened = OpenedName(bytes.mid(equals + 1)); !opened.isEmpty())
            return QString::fromLocal8Bit(bytes.left(equals + 1)) + opened;
    }
    return QString::fromLocal8Bit(bytes);
}
#else
QString ArgumentText(const QByteArray& bytes)
{
    return QString::fromLocal8Bit(bytes);
}
#endif

} // namespace

QStringList ArgumentsKeepingPathBytes(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(ArgumentText(QByteArray(argv[i])));
    return arguments;
}

} // namespace quarvel
