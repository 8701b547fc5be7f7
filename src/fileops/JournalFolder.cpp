#include "fileops/JournalFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace quarvel {

QString JournalFolder::Default()
{
    // What AppDataLocation gives an application named Quarvel. The window's application name is
    // its caption, version and all, and the command line's is its own, yet both keep one set of
    // journals, and a new version must still undo what an older one did.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Quarvel/journals");
}

QStringList JournalFolder::Journals(const QString& folder)
{
    QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*.jsonl")}, QDir::Files);
    // Named after their start in UTC, with a number after the time for a second one started in
    // the same millisecond: the names without their extension sort as the operations ran.
    std::sort(files.begin(), files.end(),
              [](const QFileInfo& a, const QFileInfo& b) { return a.completeBaseName() < b.completeBaseName(); });
    QStringList paths;
    for (const QFileInfo& file : files)
        paths.append(file.filePath());
    return paths;
}

QString JournalFolder::Last(const QString& folder)
{
    const QStringList journals = Journals(folder);
    return journals.isEmpty() ? QString() : journals.last();
}

} // namespace quarvel
