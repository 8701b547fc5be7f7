/*
 * Runs the built quarvel-cli as a child process for tests and collects its exit status and both
 * output streams, and writes the fixture collection most CLI cases run on. RunCli and
 * RunCliHeldToPermissions both go through Run and differ only in the QProcess they pass in. The
 * held variant installs a child modifier that drops the permission-override capabilities from the
 * bounding set before the program starts. CanHoldToPermissions says whether that drop can take
 * effect and should be checked before relying on it.
 */
#include "cli/CliProcess.h"

#include "support/TestFiles.h"

#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace quarvel::test {

namespace {

CliResult Run(QProcess& process, const QString& folder, const QStringList& arguments)
{
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral(QUARVEL_CLI_PATH), arguments);
    // Waits with no timeout; a failure to start or finish is recorded as a non-fatal failure with
    // the process error text, and whatever was read is still returned.
    EXPECT_TRUE(process.waitForFinished(-1)) << process.errorString().toStdString();
    CliResult result;
    // A crash or kill gives -1, the same value CliResult starts with, so only a normal exit
    // reports a real exit code.
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

// Both capability numbers are below 32, so they sit in the first capability word that
// EffectiveCapabilities returns.
constexpr unsigned AccessOverride = (1U << CAP_DAC_OVERRIDE) | (1U << CAP_DAC_READ_SEARCH);

unsigned EffectiveCapabilities()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    // A version 3 header with pid 0 asks about the calling process; only data[0] is read because
    // every bit used here is below 32. A failed capget gives 0, which CanHoldToPermissions reads
    // as holding no override.
    return syscall(SYS_capget, &header, data) == 0 ? data[0].effective : 0;
}

} // namespace

CliResult RunCli(const QString& folder, const QStringList& arguments)
{
    QProcess process;
    return Run(process, folder, arguments);
}

bool CanHoldToPermissions()
{
    const unsigned capabilities = EffectiveCapabilities();
    // Held already when neither override bit is effective; otherwise CAP_SETPCAP must be
    // effective, or the PR_CAPBSET_DROP calls fail.
    return (capabilities & AccessOverride) == 0 || (capabilities & (1U << CAP_SETPCAP)) != 0;
}

CliResult RunCliHeldToPermissions(const QString& folder, const QStringList& arguments)
{
    QProcess process;
    // Out of the bounding set, the power does not come back with the program's start, as it would for root.
    process.setChildProcessModifier([] {
        // Runs in the child after fork and before exec; the prctl results are not checked, so a
        // failed drop goes unnoticed unless CanHoldToPermissions was consulted first.
        prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0);
        prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0);
    });
    return Run(process, folder, arguments);
}

void WriteCollection(const QString& folder)
{
    const QDir dir(folder);
    // pacman's description holds an escaped ampersand, a tab and bytes outside ASCII, puckman's
    // holds double quotes, and mystery has neither year nor manufacturer.
    WriteFile(dir.filePath(QStringLiteral("list.xml")),
              "<?xml version=\"1.0\"?>\n<mame build=\"0.251\">\n"
              "<machine name=\"pacman\"><description>Pac-Man &amp; Co\t\xC3\xA9t\xC3\xA9</description>"
              "<year>1980</year><manufacturer>Namco</manufacturer></machine>\n"
              "<machine name=\"puckman\" cloneof=\"pacman\"><description>Puck \"Man\"</description>"
              "<year>1980</year><manufacturer>Namco</manufacturer></machine>\n"
              "<machine name=\"galaga\"><description>Galaga</description><year>1981</year></machine>\n"
              "<machine name=\"mystery\"><description>Mystery</description></machine>\n"
              "</mame>\n");
    WriteFile(dir.filePath(QStringLiteral("empty.xml")), "<?xml version=\"1.0\"?>\n<mame build=\"0.251\">\n</mame>\n");
    // The category file uses CRLF line ends.
    WriteFile(dir.filePath(QStringLiteral("cats.ini")),
              "[Maze / Collect]\r\npacman\r\npuckman\r\n[Shooter / Gallery]\r\ngalaga\r\n");
    // The three archives differ in size (5, 3 and 2048 bytes), so size totals show which ones were
    // counted.
    WriteFile(dir.filePath(QStringLiteral("roms/pacman.7z")), "12345");
    WriteFile(dir.filePath(QStringLiteral("roms/puckman.7z")), "123");
    WriteFile(dir.filePath(QStringLiteral("roms/galaga.zip")), QByteArray(2048, 'g'));
    // ASSERT_TRUE in a void helper returns from this function only; the calling test carries on.
    ASSERT_TRUE(dir.mkpath(QStringLiteral("out")));
}

} // namespace quarvel::test
