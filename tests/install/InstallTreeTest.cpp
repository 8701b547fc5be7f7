/*
 * Runs `cmake --install` on the build tree into a fresh temporary prefix and checks the installed
 * layout. It checks that both programs are executable, that the desktop entry and icon, man page
 * and bash completion are where desktop tools, man and bash look, that the command-line program
 * answers --version, and that man finds the page through MANPATH. The cmake command and build
 * folder come from the QUARVEL_CMAKE_COMMAND and QUARVEL_BUILD_DIR macros.
 */
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quarvel {
namespace {

QByteArray RunToEnd(const QString& program, const QStringList& arguments)
{
    QProcess process;
    // Merging the channels makes readAll return stderr together with stdout.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // -1 waits with no timeout. The failures are nonfatal expectations, so the caller goes on and
    // checks whatever was produced.
    EXPECT_TRUE(process.waitForFinished(-1)) << process.errorString().toStdString();
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString();
    return process.readAll();
}

// Each test installs into its own prefix, which QTemporaryDir removes when it goes out of scope.
void InstallInto(const QTemporaryDir& prefix)
{
    RunToEnd(QStringLiteral(QUARVEL_CMAKE_COMMAND),
             {"--install", QStringLiteral(QUARVEL_BUILD_DIR), "--prefix", prefix.path()});
}

QByteArray Contents(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

TEST(InstallTree, PutsBothProgramsTheMenuEntryAndTheIconWhereTheDesktopLooks)
{
    QTemporaryDir prefix;
    InstallInto(prefix);

    for (const char* path : {"bin/quarvel", "bin/quarvel-cli"})
        EXPECT_TRUE(QFileInfo(prefix.filePath(QString::fromLatin1(path))).isExecutable()) << path;
    for (const char* path : {"share/applications/quarvel.desktop", "share/icons/hicolor/scalable/apps/quarvel.svg"})
        EXPECT_TRUE(QFileInfo(prefix.filePath(QString::fromLatin1(path))).isFile()) << path;
    // The --version output starts with the program name followed by a space.
    EXPECT_TRUE(RunToEnd(prefix.filePath(QStringLiteral("bin/quarvel-cli")), {"--version"}).startsWith("quarvel-cli "));
}

// bash-completion loads a command's completion from a file named after the command.
TEST(InstallTree, PutsTheCommandLinesManualPageAndCompletionWhereManAndBashLook)
{
    QTemporaryDir prefix;
    InstallInto(prefix);

    const QString manPage = prefix.filePath(QStringLiteral("share/man/man1/quarvel-cli.1"));
    // In the man page header the hyphen is escaped as "\-", as roff needs.
    EXPECT_TRUE(Contents(manPage).startsWith(".TH QUARVEL\\-CLI 1 "));
    EXPECT_TRUE(Contents(prefix.filePath(QStringLiteral("share/bash-completion/completions/quarvel-cli")))
                    .contains("\ncomplete -F _quarvel_cli quarvel-cli\n"));

    QProcess man;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MANPATH"), prefix.filePath(QStringLiteral("share/man")));
    man.setProcessEnvironment(environment);
    // "man -w" prints the path of the page file instead of showing it. The output is trimmed to
    // drop the newline before it is compared with the installed path.
    man.start(QStringLiteral("man"), {"-w", "quarvel-cli"});
    ASSERT_TRUE(man.waitForFinished(-1)) << man.errorString().toStdString();
    EXPECT_EQ(man.readAllStandardOutput().trimmed(), manPage.toUtf8());
}

} // namespace
} // namespace quarvel
