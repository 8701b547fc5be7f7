#include "support/NamedCases.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>

namespace quarvel {
namespace {

using test::PrintTo;

// Far more error lines than a pipe holds: the program blocks on its log until the test reads,
// so the signal lands in the middle of the walk however fast the machine is.
constexpr int Machines = 5000;
// One machine in so many has a real archive, copied while the signal may come.
constexpr int ArchiveEvery = 20;

QString MachineName(int index)
{
    return QStringLiteral("machine%1").arg(index, 5, 10, QLatin1Char('0'));
}

bool HasArchive(int index)
{
    return index % ArchiveEvery == ArchiveEvery - 1;
}

// Most archives are FIFOs, which the copy refuses with one error line each; the others are copied.
void WriteMostlyUncopyableCollection(const QDir& folder)
{
    QByteArray list = "<mame>\n";
    ASSERT_TRUE(folder.mkpath(QStringLiteral("roms")) && folder.mkpath(QStringLiteral("out")));
    for (int i = 0; i < Machines; ++i) {
        list += "<machine name=\"" + MachineName(i).toLatin1() + "\"><description>M</description></machine>\n";
        const QString archive = folder.filePath(QStringLiteral("roms/") + MachineName(i) + QStringLiteral(".7z"));
        if (HasArchive(i))
            test::WriteFile(archive, QByteArray(64 * 1024, char('a' + i % 26)));
        else
            ASSERT_EQ(mkfifo(QFile::encodeName(archive).constData(), 0600), 0);
    }
    test::WriteFile(folder.filePath(QStringLiteral("list.xml")), list + "</mame>\n");
}

struct SignalCase {
    const char* name;
    int signal;
};

class CliStopSignal : public ::testing::TestWithParam<SignalCase> { };

// Each archive is either copied whole or not at all, no temporary copy stays, and the status says the
// run did not end.
TEST_P(CliStopSignal, StopsBetweenTwoArchivesWithStatus130)
{
    QTemporaryDir folder;
    WriteMostlyUncopyableCollection(QDir(folder.path()));
    QProcess process;
    process.setWorkingDirectory(folder.path());
    process.start(QStringLiteral(QUARVEL_CLI_PATH),
                  {"originals", "copy", "--list", "list.xml", "--source", "roms", "--output", "out"});
    QByteArray out;
    // Once an archive has been reached, the run has one to report whenever it stops.
    while (!out.contains("Error: can't copy") && process.waitForReadyRead(-1))
        out += process.readAllStandardOutput();
    ASSERT_TRUE(out.startsWith("Copying originals..\nError: can't copy"));

    ASSERT_EQ(::kill(pid_t(process.processId()), GetParam().signal), 0);
    ASSERT_TRUE(process.waitForFinished(-1));
    out += process.readAllStandardOutput();

    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 130);
    const QRegularExpressionMatch end = QRegularExpression(
                                            QStringLiteral("Operation cancelled.\nDone, (\\d+) originals copied.\n$"))
                                            .match(QString::fromUtf8(out));
    ASSERT_TRUE(end.hasMatch()) << out.right(200).toStdString();
    EXPECT_LT(out.count("Error: can't copy"), Machines - Machines / ArchiveEvery);
    const QStringList copied = QDir(folder.filePath(QStringLiteral("out"))).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(copied.size(), end.captured(1).toInt());
    for (const QString& name : copied)
        EXPECT_EQ(test::ReadFile(folder.filePath("out/" + name)), test::ReadFile(folder.filePath("roms/" + name)));
}

INSTANTIATE_TEST_SUITE_P(Cli, CliStopSignal,
                         ::testing::Values(SignalCase{"CtrlC", SIGINT}, SignalCase{"Terminate", SIGTERM}),
                         test::CaseName());

} // namespace
} // namespace quarvel
