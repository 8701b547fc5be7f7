/*
 * Finds the catver.ini and category.ini files a user keeps beside MAME, searching the home
 * folder's .mame tree and then the MAME executable's folder.
 */
#include "catalogue/CategoryListFinder.h"

#include <QDir>
#include <QFileInfo>

namespace quarvel {

CategoryListFinder::CategoryListFinder(QString homeFolder, QString mameExecutable)
    : homeFolder_(std::move(homeFolder))
    , mameExecutable_(std::move(mameExecutable))
{
}

QStringList CategoryListFinder::Folders() const
{
    const QDir mame(QDir(homeFolder_).filePath(QStringLiteral(".mame")));
    // Search order is .mame/folders, .mame/ini and .mame itself; the executable's folder is
    // appended last, only when its path is known.
    QStringList folders{mame.filePath(QStringLiteral("folders")), mame.filePath(QStringLiteral("ini")), mame.path()};
    if (!mameExecutable_.isEmpty())
        folders.append(QFileInfo(mameExecutable_).absolutePath());
    return folders;
}

QStringList CategoryListFinder::FindLists() const
{
    QStringList found;
    const QStringList folders = Folders();
    // Names form the outer loop, so every catver.ini found comes before any category.ini, each in
    // folder order.
    for (const char* name : {"catver.ini", "category.ini"}) {
        for (const QString& folder : folders) {
            const QFileInfo candidate(QDir(folder).filePath(QLatin1String(name)));
            // The same folder can be listed twice, for example when the executable sits in .mame,
            // so a path already found is skipped.
            if (candidate.isFile() && !found.contains(candidate.absoluteFilePath()))
                found.append(candidate.absoluteFilePath());
        }
    }
    return found;
}

} // namespace quarvel
