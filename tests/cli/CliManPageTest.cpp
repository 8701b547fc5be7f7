/*
 * Renders the man page at QUARVEL_CLI_MAN_PAGE_PATH with man and checks that it renders cleanly
 * and contains given lines. RenderManPage runs man afresh for each test, with a fixed locale and a
 * wide page, and returns the exit status, the text and stderr. The first test wants no warnings
 * and the page title first. The parameterised test looks up each expected line among the page's
 * trimmed lines.
 */
#include "support/NamedCases.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace quarvel {
namespace {

using test::PrintTo;

// status stays -1 unless it is filled from man's exit code; warnings holds man's stderr.
struct Rendering {
    int status = -1;
    QByteArray text;
    QByteArray warnings;
};

// Formats the built page as man shows it, with every groff warning on; a wide page keeps each
// synopsis on one line.
Rendering RenderManPage()
{
    QProcess man;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A fixed UTF-8 locale keeps the rendering the same whatever language the environment is set
    // to.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("MANWIDTH"), QStringLiteral("300"));
    man.setProcessEnvironment(environment);
    // -l takes the argument as a file path rather than a page name; --warnings=w turns on every
    // groff warning, so any problem reaches stderr.
    man.start(QStringLiteral("man"), {"--warnings=w", "-l", QStringLiteral(QUARVEL_CLI_MAN_PAGE_PATH)});
    // waitForFinished(-1) waits with no limit. A failure is recorded, but whatever man produced is
    // still returned.
    EXPECT_TRUE(man.waitForFinished(-1)) << "man (Debian packages man-db, groff-base): "
                                         << man.errorString().toStdString();
    return {man.exitCode(), man.readAllStandardOutput(), man.readAllStandardError()};
}

TEST(CliManPage, RendersWithoutAWarning)
{
    const Rendering rendering = RenderManPage();
    EXPECT_EQ(rendering.status, 0);
    EXPECT_EQ(rendering.warnings, QByteArray());
    // The rendered page must begin with its name and section.
    EXPECT_TRUE(rendering.text.startsWith("QUARVEL-CLI(1)")) << rendering.text.left(200).toStdString();
}

// A named group of lines the page must contain.
struct ManPageCase {
    const char* name;
    QByteArrayList lines; // each a whole line of the page, leading spaces left off
};

class CliManPageSection : public ::testing::TestWithParam<ManPageCase> { };

TEST_P(CliManPageSection, HasEveryLine)
{
    const Rendering rendering = RenderManPage();
    QByteArrayList pageLines;
    // Trimming drops man's indentation, so the expected lines carry none, and each must equal a
    // whole line rather than appear inside one.
    for (const QByteArray& line : rendering.text.split('\n'))
        pageLines += line.trimmed();
    for (const QByteArray& line : GetParam().lines)
        EXPECT_TRUE(pageLines.contains(line)) << line.toStdString();
}

// The runs of spaces in the command-description and exit-status lines are part of the rendered
// line and must match exactly.
INSTANTIATE_TEST_SUITE_P(
    Cli, CliManPageSection,
    ::testing::Values(
        ManPageCase{"SynopsisOfEveryCommand",
                    {"quarvel-cli list --list FILE --source DIR [--type 7z|zip] [--present] [--no-clones] "
                     "[--filter TEXT] [--category NAME] [--categories FILE] [--kind game|bios|device|mechanical] "
                     "[--working] [--folder-file FILE] [--section NAME] [--format tsv|json]",
                     "quarvel-cli size --list FILE --source DIR [--type 7z|zip] [--no-clones] [--filter TEXT] "
                     "[--category NAME] [--categories FILE] [--kind game|bios|device|mechanical] [--working] "
                     "[--folder-file FILE] [--section NAME]",
                     "quarvel-cli needs --list FILE --source DIR [--type 7z|zip] [--no-clones] [--filter TEXT] "
                     "[--category NAME] [--categories FILE] [--kind game|bios|device|mechanical] [--working] "
                     "[--folder-file FILE] [--section NAME] [--format tsv|json]",
                     "quarvel-cli clones delete --list FILE --source DIR [--type 7z|zip] [--permanent] [--dry-run]",
                     "quarvel-cli clones move --list FILE --source DIR --output DIR [--type 7z|zip] [--dry-run]",
                     "quarvel-cli originals move --list FILE --source DIR --output DIR [--type 7z|zip] [--dry-run]",
                     "quarvel-cli originals copy --list FILE --source DIR --output DIR [--type 7z|zip] [--dry-run]",
                     "quarvel-cli undo [JOURNAL]", "quarvel-cli journal", "quarvel-cli [COMMAND] --help",
                     "quarvel-cli --version"}},
        ManPageCase{"EveryCommandDescribed",
                    {"list   Prints one row per machine in the list's order: Rom, Game, Year, Manufacturer, "
                     "Category, Size (bytes), SizeText, IsClone (0/1), InDisk (0/1).",
                     "size   Prints the total size of the present machines that pass the filters: the bytes, a tab, "
                     "and the size text.",
                     "clones delete", "clones move", "originals move", "originals copy", "journal"}},
        ManPageCase{"EveryOption",
                    {"--list FILE", "--source DIR", "--output DIR", "--type 7z|zip", "--present", "--no-clones",
                     "--filter TEXT", "--category NAME", "--categories FILE", "--format tsv|json", "--dry-run",
                     "--permanent", "--version"}},
        ManPageCase{"EveryExitStatus",
                    {"0      success", "1      a file operation failed",
                     "2      bad arguments, an unreadable or empty list, a missing or unreadable folder, or a journal "
                     "that cannot be read or was undone",
                     "130    stopped by Ctrl-C or SIGTERM"}}),
    test::CaseName());

} // namespace
} // namespace quarvel
