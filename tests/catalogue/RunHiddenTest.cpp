/*
 * Tests RunHidden, which starts a program with arguments, sends its standard output to a file and
 * keeps calling an event pump until the program ends. It returns a ProgramEnd that tells whether
 * the run succeeded, crashed or was stopped, along with its exit status and last error line. Each
 * test writes a small shell script into a temporary folder to serve as the program. A program that
 * cannot start, or an output file that cannot be created, raises a QuarvelError. After a failed or
 * stopped run, the tests expect any earlier output file to be intact and no other file left beside
 * it.
 */
#include "catalogue/RunHidden.h"
#include "base/QuarvelError.h"
#include "reporting/EventPump.h"
#include "support/NamedCases.h"
#include "support/RecordingSinks.h"
#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

namespace quarvel {
namespace {

using test::PrintTo;

using test::CountingPump;
using test::WriteExecutable;

TEST(RunHidden, WritesTheProgramsOutputAndPumpsWhileWaiting)
{
    QTemporaryDir folder;
    // The script exits 3 unless it is given exactly the one argument -listxml, so the expected
    // output also proves the arguments. The noise written to standard error must not reach the
    // file.
    const QString program = WriteExecutable(folder.filePath(QStringLiteral("mame")),
                                            "[ \"$1\" = -listxml ] && [ $# -eq 1 ] || exit 3\n"
                                            "sleep 0.1\necho '<mame></mame>'\necho noise >&2\n");
    const QString output = folder.filePath(QStringLiteral("out.xml"));
    // The old content must be replaced, not added to.
    test::WriteFile(output, "old content that is replaced");
    CountingPump pump;
    RunHidden(program, {QStringLiteral("-listxml")}, output, pump);
    EXPECT_EQ(test::ReadFile(output), "<mame></mame>\n");
    // The 0.1 s sleep keeps the program running long enough for the pump to be called at least
    // once.
    EXPECT_GT(pump.calls, 0);
}

TEST(RunHidden, PathWithShellCharactersRunsOnlyThatProgram)
{
    QTemporaryDir root;
    // Quotes, an ampersand, command substitution and a semicolon in the folder name would all take
    // effect if the path went through a shell.
    const QString odd = root.filePath(QStringLiteral("it's a \"test\" & $(touch pwned); more"));
    ASSERT_TRUE(QDir().mkpath(odd));
    const QString program = WriteExecutable(odd + QStringLiteral("/mame & touch pwned"), "echo ran\n");
    const QString output = root.filePath(QStringLiteral("out.xml"));
    CountingPump pump;
    const QString previousFolder = QDir::currentPath();
    // The working folder is restored even when the test ends early; it is moved to root so that a
    // stray touch pwned would land there.
    const auto restore = qScopeGuard([&] { QDir::setCurrent(previousFolder); });
    QDir::setCurrent(root.path());
    RunHidden(program, {QStringLiteral("-listxml")}, output, pump);
    EXPECT_EQ(test::ReadFile(output), "ran\n");
    EXPECT_FALSE(QFile::exists(root.filePath(QStringLiteral("pwned"))));
}

// A child that ends while the pump runs has its end handled inside the pump; waiting must
// still stop then.
TEST(RunHidden, EndsWhenTheChildFinishesInsideThePump)
{
    QTemporaryDir folder;
    const QString program = WriteExecutable(folder.filePath(QStringLiteral("mame")), "sleep 0.05\necho done\n");
    const QString output = folder.filePath(QStringLiteral("out.xml"));
    CountingPump pump;
    // The first call sleeps 300 ms, well past the child's 50 ms run, and then processes events, so
    // the child's end is handled inside the pump. Over 1000 calls means the wait missed that end.
    pump.onCall = [](int call) {
        if (call > 1000)
            throw std::runtime_error("still waiting long after the child ended");
        QThread::msleep(call == 1 ? 300 : 1);
        QCoreApplication::processEvents();
    };
    RunHidden(program, {QStringLiteral("-listxml")}, output, pump);
    EXPECT_EQ(test::ReadFile(output), "done\n");
}

TEST(RunHidden, RunsTheProgramExactlyAsNamed)
{
    QTemporaryDir folder;
    WriteExecutable(folder.filePath(QStringLiteral("mame")), "echo trimmed\n");
    // The trailing space is part of the name; a trimmed path would run the other script.
    const QString program = WriteExecutable(folder.filePath(QStringLiteral("mame ")), "echo as-named\n");
    const QString output = folder.filePath(QStringLiteral("out.xml"));
    CountingPump pump;
    RunHidden(program, {QStringLiteral("-listxml")}, output, pump);
    EXPECT_EQ(test::ReadFile(output), "as-named\n");
}

struct StartFailure {
    const char* name;
    // The program path is taken relative to the test's temporary folder.
    const char* program; // relative to a temporary folder
    // The errno value that the error message must start with.
    int code;
};

class RunHiddenStartFailure : public ::testing::TestWithParam<StartFailure> { };

TEST_P(RunHiddenStartFailure, RaisesTheSystemErrorAndKeepsTheEarlierOutput)
{
    QTemporaryDir folder;
    test::WriteFile(folder.filePath(QStringLiteral("not-executable")), "#!/bin/sh\n");
    const QString output = folder.filePath(QStringLiteral("tempmamelist.xml"));
    // An earlier list at the output path must survive the failed start.
    test::WriteFile(output, "<mame>the list the settings remember</mame>");
    CountingPump pump;
    try {
        RunHidden(folder.filePath(QString::fromLatin1(GetParam().program)), {QStringLiteral("-listxml")}, output, pump);
        FAIL() << "no error";
    } catch (const QuarvelError& error) {
        // The message starts with the system error code: ENOENT for a missing program, EACCES for
        // a file without execute permission.
        EXPECT_TRUE(error.Message().startsWith(QStringLiteral("System Error.  Code: %1.\r\n").arg(GetParam().code)))
            << error.Message().toStdString();
    }
    EXPECT_EQ(test::ReadFile(output), "<mame>the list the settings remember</mame>");
    // Hidden files are listed too, so a dot-named leftover beside the output would also fail the
    // check.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"not-executable", "tempmamelist.xml"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, RunHiddenStartFailure,
                         ::testing::Values(StartFailure{"Missing", "missing-mame", ENOENT},
                                           StartFailure{"NotExecutable", "not-executable", EACCES}),
                         test::CaseName());

struct FailedRun {
    const char* name;
    const char* script;
    // crashed and exitStatus are what ProgramEnd must report; lastErrorLine is the last non-empty
    // line of standard error, with control characters escaped.
    bool crashed;
    int exitStatus;
    const char* lastErrorLine;
};

class RunHiddenFailedRun : public ::testing::TestWithParam<FailedRun> { };

// A run that fails may have written part of a list, or another program's output: the list the
// settings remember stays, and the caller learns how the program ended and its last word.
TEST_P(RunHiddenFailedRun, TellsHowTheProgramEndedAndKeepsTheEarlierOutput)
{
    QTemporaryDir folder;
    const QString program = WriteExecutable(folder.filePath(QStringLiteral("mame")), GetParam().script);
    const QString output = folder.filePath(QStringLiteral("tempmamelist.xml"));
    test::WriteFile(output, "<mame>the list the settings remember</mame>");
    CountingPump pump;
    const ProgramEnd end = RunHidden(program, {QStringLiteral("-listxml")}, output, pump);
    EXPECT_FALSE(end.Succeeded());
    EXPECT_FALSE(end.stopped);
    EXPECT_EQ(end.crashed, GetParam().crashed);
    EXPECT_EQ(end.exitStatus, GetParam().exitStatus);
    EXPECT_EQ(end.lastErrorLine, QString::fromUtf8(GetParam().lastErrorLine));
    EXPECT_EQ(test::ReadFile(output), "<mame>the list the settings remember</mame>");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"mame", "tempmamelist.xml"}));
}

// StatusAndLastLine ends standard error with an empty line, and the line before it must be
// reported. The escape byte comes back as the text \x1b. EndlessErrorOutputKeepsItsEnd writes 3000
// lines, more than the pipe holds, and only the last one matters. Crash kills the shell with
// SIGSEGV, which is reported as crashed with status 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunHiddenFailedRun,
    ::testing::Values(
        FailedRun{"StatusAndLastLine", "echo '<mame>' \necho first >&2\necho 'fatal: no roms' >&2\necho >&2\nexit 3\n",
                  false, 3, "fatal: no roms"},
        FailedRun{"StatusWithoutWords", "exit 1\n", false, 1, ""},
        FailedRun{"ControlCharactersEscaped", "printf 'bad\\033[2Jline\\n' >&2\nexit 2\n", false, 2, "bad\\x1b[2Jline"},
        FailedRun{"EndlessErrorOutputKeepsItsEnd",
                  "i=0\nwhile [ $i -lt 3000 ]; do echo \"line $i of many words to fill the pipe\" >&2; i=$((i+1)); "
                  "done\nexit 4\n",
                  false, 4, "line 2999 of many words to fill the pipe"},
        FailedRun{"Crash", "kill -SEGV $$\n", true, 0, ""}),
    test::CaseName());

TEST(RunHidden, StopEndsAProgramThatNeverEnds)
{
    QTemporaryDir folder;
    const QString program = WriteExecutable(folder.filePath(QStringLiteral("mame")), "exec sleep 600\n");
    const QString output = folder.filePath(QStringLiteral("tempmamelist.xml"));
    CountingPump pump;
    const auto started = std::chrono::steady_clock::now();
    // The stop callback returns true once the pump has been called more than 20 times.
    const ProgramEnd end = RunHidden(program, {QStringLiteral("-listxml")}, output, pump,
                                     [&] { return pump.calls > 20; });
    // The script would sleep for 600 s, so ending within 10 s shows the program was ended rather
    // than waited out.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    EXPECT_TRUE(end.stopped);
    EXPECT_FALSE(end.Succeeded());
    // A stopped run leaves no output file where none existed before.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"mame"}));
}

struct CreateFailure {
    const char* name;
    const char* output; // relative to a temporary folder
    const char* reason;
};

class RunHiddenCreateFailure : public ::testing::TestWithParam<CreateFailure> { };

TEST_P(RunHiddenCreateFailure, NamesTheFileAndTheRealReasonWithoutRunningTheProgram)
{
    QTemporaryDir folder;
    // A folder at the output path makes creating the file fail in the FolderOfThatName case.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("tempmamelist.xml")));
    // The script leaves a file named ran if it is ever started, which the last check looks for.
    const QString program = WriteExecutable(folder.filePath(QStringLiteral("mame")),
                                            "touch \"$(dirname \"$0\")/ran\"\n");
    const QString output = folder.filePath(QString::fromLatin1(GetParam().output));
    CountingPump pump;
    try {
        RunHidden(program, {QStringLiteral("-listxml")}, output, pump);
        FAIL() << "no error";
    } catch (const QuarvelError& error) {
        // The message names the output path and gives the system's own reason text.
        EXPECT_EQ(error.Message(),
                  QStringLiteral("Cannot create file \"%1\". %2").arg(output, QString::fromLatin1(GetParam().reason)));
    }
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("ran"))));
}

INSTANTIATE_TEST_SUITE_P(Cases, RunHiddenCreateFailure,
                         ::testing::Values(CreateFailure{"FolderOfThatName", "tempmamelist.xml", "Is a directory"},
                                           CreateFailure{"MissingFolder", "no/such/folder/tempmamelist.xml",
                                                         "No such file or directory"}),
                         test::CaseName());

} // namespace
} // namespace quarvel
