/*
 * Builds the file system entries tests need beyond plain files (folders, FIFOs and symbolic links)
 * and assembles from them one mixed source folder. Each helper checks its call with a gtest
 * assertion that prints the path, and a failed assertion returns only from the helper, so the
 * calling test goes on.
 */
#include "FolderFixtures.h"

#include "support/TestFiles.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace quarvel::test {

void MakeFolder(const QString& path)
{
    ASSERT_TRUE(QDir().mkpath(path)) << path.toStdString();
}

void MakeFifo(const QString& path)
{
    // mkfifo returns 0 on success; mode 0600 gives only the owner read and write.
    ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0) << path.toStdString();
}

void MakeLink(const QString& target, const QString& link)
{
    // symlink does not check that the target exists, so a dangling link can be made.
    ASSERT_EQ(symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0)
        << link.toStdString();
}

void MakeMixedSourceFolder(const QString& source)
{
    // The written text sets each archive's size: "gala" is 4 bytes, "hidden" 6 and "xevious" 7.
    WriteFile(source + QStringLiteral("galaga.7z"), "gala");
    WriteFile(source + QStringLiteral(".hidden.7z"), "hidden");
    MakeFifo(source + QStringLiteral("dkong.7z"));
    MakeSocket(source + QStringLiteral("mspacman.7z"));
    MakeFolder(source + QStringLiteral("pacman.7z"));
    WriteFile(source + QStringLiteral("sub/digdug.7z"), "dig");
    WriteFile(source + QStringLiteral("xevious.zip"), "xevious");
}

} // namespace quarvel::test
