/*
 * Tests sources that are awkward to read: list and folder paths that are not UTF-8, a source
 * folder the process may not read, and an emulator given as the list that fails, prints no list,
 * or never ends. Each test runs the built program as its own process and checks its status and
 * output streams, and where it matters, that no file is left behind or changed.
 */
#include "cli/CliProcess.h"
#include "support/NamedCases.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quarvel {
namespace {

// One machine, pacman, whose 5-byte archive gives the single row the first test counts.
const QByteArray OneMachine = "<mame><machine name=\"pacman\"><description>Pac-Man</description></machine></mame>\n";

// Writes with open and write on the path's raw bytes, so names that are not UTF-8 are created as
// given. Returns false when the open fails, when the write is short, or when the close fails.
bool WriteRawFile(const QByteArray& path, const QByteArray& content)
{
    const int file = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (file < 0)
        return false;
    const bool written = ::write(file, content.constData(), std::size_t(content.size())) == content.size();
    return ::close(file) == 0 && written;
}

// A file name on Linux is bytes; one that is not UTF-8 reaches the system call unchanged, for the
// list and the folder alike, whether given as its own argument or after "=".
TEST(CliListSource, PathsThatAreNotUtf8ReachTheFilesTheyName)
{
    QTemporaryDir folder;
    const QByteArray root = QFile::encodeName(folder.path());
    // \xfe and \xff cannot appear in UTF-8, so these names hold no valid text.
    ASSERT_TRUE(WriteRawFile(root + "/list\xfe.dat", OneMachine));
    ASSERT_EQ(::mkdir((root + "/roms\xff").constData(), 0755), 0);
    ASSERT_TRUE(WriteRawFile(root + "/roms\xff/pacman.7z", "12345"));

    // Only a shell hands a program bytes that no text holds.
    const QByteArray run = "L=\"$(printf '" + root + "/list\\376.dat')\"; R=\"$(printf '" + root
                           + "/roms\\377')\"; \"$0\" list --present --list \"$L\" --source \"$R\" && "
                             "\"$0\" list --present --list=\"$L\" --source=\"$R\"";
    QProcess process;
    // The program's path becomes $0 in the script.
    process.start(QStringLiteral("/bin/sh"),
                  {QStringLiteral("-c"), QString::fromLatin1(run), QStringLiteral(QUARVEL_CLI_PATH)});
    ASSERT_TRUE(process.waitForFinished(-1));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QByteArray out = process.readAllStandardOutput();
    // The row is expected once for each of the two runs.
    EXPECT_EQ(out.count("\t5\t5 Bytes\t0\t1\n"), 2) << out.toStdString();
}

struct UnreadableSourceCase {
    const char* name;
    QStringList command;
};

class UnreadableSource : public ::testing::TestWithParam<UnreadableSourceCase> { };

// A folder that cannot be listed is no empty folder: no total, no list and no run from it.
TEST_P(UnreadableSource, SaysWhyAndEndsWithStatusTwo)
{
    // Root passes over permission bits, so chmod 0 would not keep it out unless that power is
    // given up.
    if (!test::CanHoldToPermissions())
        GTEST_SKIP() << "cannot give up root's power to pass over file permissions (needs CAP_SETPCAP)";
    QTemporaryDir folder;
    test::WriteCollection(folder.path());
    const QByteArray roms = QFile::encodeName(folder.filePath(QStringLiteral("roms")));
    // Mode 0 makes roms impossible to list.
    ASSERT_EQ(::chmod(roms.constData(), 0), 0);

    // The mode goes back to 0755 right after the run, before any check, so the folder can be
    // cleaned up and puckman.7z read.
    const test::CliResult result = test::RunCliHeldToPermissions(
        folder.path(), GetParam().command + QStringList{"--list", "list.xml", "--source", "roms"});

    ::chmod(roms.constData(), 0755);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "quarvel-cli: Error: roms/: Permission denied\n");
    EXPECT_EQ(result.out, QByteArray());
    // For the delete case, the clone must still hold "123", since the run stopped before touching
    // anything.
    EXPECT_EQ(test::ReadFile(folder.filePath(QStringLiteral("roms/puckman.7z"))), "123");
}

INSTANTIATE_TEST_SUITE_P(Cli, UnreadableSource,
                         ::testing::Values(UnreadableSourceCase{"Size", {"size"}},
                                           UnreadableSourceCase{"List", {"list", "--present"}},
                                           UnreadableSourceCase{"DeleteClones", {"clones", "delete"}}),
                         test::CaseName());

// script is the body of the fake emulator.
struct EmulatorCase {
    const char* name;
    QByteArray script;
    const char* error; // %1 stands for the emulator's path
};

class FailingEmulator : public ::testing::TestWithParam<EmulatorCase> { };

TEST_P(FailingEmulator, SaysHowItEndedAndWhatItLastSaid)
{
    QTemporaryDir folder;
    // The executable's path is given as --list, so the program runs it to get its machine list.
    const QString mame = test::WriteExecutable(folder.filePath(QStringLiteral("mame")), GetParam().script);
    const test::CliResult result = test::RunCli(folder.path(), {"list", "--list", mame});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(QString::fromUtf8(result.err),
              QStringLiteral("quarvel-cli: ") + QString::fromUtf8(GetParam().error).arg(mame) + u'\n');
    // Only mame is left: any list file written beside it has been removed.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"mame"}));
}

// StatusAndMessage prints the start of a list, then fails; the message carries both its status and
// its last stderr line.
INSTANTIATE_TEST_SUITE_P(
    Cli, FailingEmulator,
    ::testing::Values(EmulatorCase{"StatusAndMessage", "echo '<mame>'\necho 'mame: unknown option' >&2\nexit 3\n",
                                   "no machine list from \"%1\": it ended with status 3: mame: unknown option"},
                      EmulatorCase{"StatusOnly", "exit 1\n", "no machine list from \"%1\": it ended with status 1"},
                      EmulatorCase{"NoList", "echo hello\n",
                                   "no machine in the list from \"%1\": it is not a machine list"}),
    test::CaseName());

// An emulator that never ends is ended by Ctrl-C, which the shell reports as status 130.
TEST(CliListSource, CtrlCEndsAnEmulatorThatNeverEnds)
{
    QTemporaryDir folder;
    // exec replaces the shell with sleep in the same process, so the emulator simply never ends.
    const QString mame = test::WriteExecutable(folder.filePath(QStringLiteral("mame")),
                                               "echo started >&2\nexec sleep 600\n");
    QProcess process;
    process.setWorkingDirectory(folder.path());
    process.start(QStringLiteral(QUARVEL_CLI_PATH), {"list", "--list", mame});
    ASSERT_TRUE(process.waitForStarted(-1));
    // The emulator has been started once a list is being written beside it.
    const auto writing = [&] { return !QDir(folder.path()).entryList({"tempmamelist*"}, QDir::Files).isEmpty(); };
    for (int wait = 0; wait < 500 && !writing(); ++wait)
        QThread::msleep(10);
    ASSERT_TRUE(writing());
    // Stopping well within 10 s of a 600 s sleep shows the program ends the emulator rather than
    // waiting for it.
    const auto interrupted = std::chrono::steady_clock::now();
    ASSERT_EQ(::kill(pid_t(process.processId()), SIGINT), 0);
    ASSERT_TRUE(process.waitForFinished(-1));

    EXPECT_LT(std::chrono::steady_clock::now() - interrupted, std::chrono::seconds(10));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    // A normal exit with 130 means the program caught SIGINT and chose that status itself.
    EXPECT_EQ(process.exitCode(), 130);
    EXPECT_EQ(process.readAllStandardError(),
              "quarvel-cli: no machine list from \"" + mame.toUtf8() + "\": its run was stopped\n");
    // The temporary list the program was writing is gone after the stop.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"mame"}));
}

} // namespace
} // namespace quarvel
