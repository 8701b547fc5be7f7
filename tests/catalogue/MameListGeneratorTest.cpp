/*
 * Checks two static helpers of MameListGenerator. IsMameExecutable decides from a path whether it
 * names the emulator. ListPathFor picks where the generated list file goes.
 */
#include "catalogue/MameListGenerator.h"
#include "support/ScopedEnvironment.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quarvel {
namespace {

TEST(MameListGenerator, RecognisesTheEmulator)
{
    QTemporaryDir folder;
    // Writes a tiny shell script and, when asked, gives the owner execute permission; it returns
    // the full path.
    auto makeFile = [&](const char* name, bool executable) {
        const QString path = folder.filePath(QString::fromLatin1(name));
        test::WriteFile(path, "#!/bin/sh\n");
        if (executable)
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    };
    // An upper-case .EXE name is accepted even though no such file exists.
    EXPECT_TRUE(MameListGenerator::IsMameExecutable(QStringLiteral("/nowhere/MAME.EXE")));
    EXPECT_TRUE(MameListGenerator::IsMameExecutable(makeFile("mame", true)));
    // A version suffix after mame still counts. An executable with another name, a non-executable
    // file, a folder and a missing path do not.
    EXPECT_TRUE(MameListGenerator::IsMameExecutable(makeFile("mame0251", true)));
    EXPECT_FALSE(MameListGenerator::IsMameExecutable(makeFile("list.XML", true)));
    EXPECT_FALSE(MameListGenerator::IsMameExecutable(makeFile("notes.txt", false)));
    EXPECT_FALSE(MameListGenerator::IsMameExecutable(folder.path()));
    EXPECT_FALSE(MameListGenerator::IsMameExecutable(folder.filePath(QStringLiteral("missing"))));
}

TEST(MameListGenerator, ListGoesNextToAWritableExecutableElseToTheCache)
{
    QTemporaryDir folder;
    // When the folder holding the executable is writable, the list goes beside it as
    // tempmamelist.xml.
    EXPECT_EQ(MameListGenerator::ListPathFor(folder.filePath(QStringLiteral("mame"))),
              folder.filePath(QStringLiteral("tempmamelist.xml")));

    QTemporaryDir cache;
    // ScopedEnvironment restores XDG_CACHE_HOME afterwards. For /usr/games/mame the list is
    // expected under Quarvel in that cache folder instead.
    test::ScopedEnvironment environment;
    environment.Set("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    EXPECT_EQ(MameListGenerator::ListPathFor(QStringLiteral("/usr/games/mame")),
              cache.filePath(QStringLiteral("Quarvel/tempmamelist.xml")));
}

} // namespace
} // namespace quarvel
