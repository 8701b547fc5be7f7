/*
 * Decides whether a path names the emulator, picks where its generated machine list goes, and runs
 * it hidden with -listxml into that file. ListPathFor prefers the executable's own folder and
 * falls back to a per-user cache folder when that folder is not writable or lies under a system
 * prefix. Generate passes the chosen path straight to RunHidden.
 */
#include "catalogue/MameListGenerator.h"

#include "files/Paths.h"
#include "text/TextFunctions.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace quarvel {

namespace {

bool IsSystemFolder(const QString& folder)
{
#ifdef Q_OS_WIN
    Q_UNUSED(folder);
    return false;
#else
    // The canonical path resolves links, and the added slash lets the folder "/usr" itself match
    // "/usr/"; a folder that does not exist gives an empty path, so "/" matches no prefix.
    const QString canonical = QFileInfo(folder).canonicalFilePath() + u'/';
    for (const char* prefix : {"/usr/", "/bin/", "/sbin/", "/lib/", "/snap/"})
        if (canonical.startsWith(QLatin1String(prefix)))
            return true;
    return false;
#endif
}

QString UserCacheFolder()
{
    return AddSlash(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)) + QStringLiteral("Quarvel");
}

} // namespace

bool MameListGenerator::IsMameExecutable(const QString& path)
{
    // Lower-casing makes ".EXE" count; ".xml" is turned away before the file system is touched.
    const QString extension = LowerAscii(ExtractFileExt(path));
    if (extension == QStringLiteral(".exe"))
        return true;
    if (extension == QStringLiteral(".xml"))
        return false;
    const QFileInfo file(path);
    return file.isFile() && file.isExecutable();
}

QString MameListGenerator::ListPathFor(const QString& executable)
{
    QString folder = ExtractFilePath(executable);
    // A bare file name has no folder part, so the current folder stands in.
    if (folder.isEmpty())
        folder = AddSlash(QDir::currentPath());
    if (!QFileInfo(folder).isWritable() || IsSystemFolder(folder)) {
        folder = AddSlash(UserCacheFolder());
        // mkpath also makes any missing parent folders of the cache folder.
        QDir().mkpath(folder);
    }
    return folder + QString::fromLatin1(ListFileName);
}

ProgramEnd MameListGenerator::Generate(const QString& executable, const QString& listPath, EventPump& pump,
                                       const std::function<bool()>& shouldStop)
{
    return RunHidden(executable, {QStringLiteral("-listxml")}, listPath, pump, shouldStop);
}

} // namespace quarvel
