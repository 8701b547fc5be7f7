/*
 * Checks that the clones and originals groups print their own usage. With --help it goes to stdout
 * with status 0. With no subcommand, even when valid options follow, it goes to stderr with status
 * 2, after a line saying the group needs a subcommand. Each case runs the program in a folder
 * holding the test collection and compares the status and both streams byte for byte.
 */
#include "cli/CliProcess.h"
#include "support/NamedCases.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quarvel {
namespace {

using test::PrintTo;

// Column padding counts, since the comparison is exact. The help case and the refusal case share
// this text, so both output paths must print the same usage.
const QByteArray ClonesUsage = "Usage: quarvel-cli clones delete|move [OPTIONS]\n"
                               "\n"
                               "Subcommands:\n"
                               "  delete             delete the archives of the clones\n"
                               "  move               move the archives of the clones to --output\n"
                               "\n"
                               "quarvel-cli clones SUBCOMMAND --help tells more.\n";

const QByteArray OriginalsUsage = "Usage: quarvel-cli originals move|copy [OPTIONS]\n"
                                  "\n"
                                  "Subcommands:\n"
                                  "  move               move the archives of the originals to --output\n"
                                  "  copy               copy the archives of the originals to --output\n"
                                  "\n"
                                  "quarvel-cli originals SUBCOMMAND --help tells more.\n";

// out and err are each compared whole; an empty literal means nothing may appear on that stream.
struct GroupCase {
    const char* name;
    QStringList arguments;
    int status;
    QByteArray out;
    QByteArray err;
};

class CliGroupUsage : public ::testing::TestWithParam<GroupCase> { };

TEST_P(CliGroupUsage, NamesTheSubcommands)
{
    QTemporaryDir folder;
    // The collection makes list.xml and roms real, so ClonesWithOptionsButNoSubcommandIsRefused
    // can fail only because the subcommand is missing.
    test::WriteCollection(folder.path());
    const test::CliResult result = test::RunCli(folder.path(), GetParam().arguments);
    EXPECT_EQ(result.status, GetParam().status);
    EXPECT_EQ(result.out, GetParam().out);
    EXPECT_EQ(result.err, GetParam().err);
}

INSTANTIATE_TEST_SUITE_P(
    Cli, CliGroupUsage,
    ::testing::Values(
        GroupCase{"ClonesHelp", {"clones", "--help"}, 0, ClonesUsage, ""},
        GroupCase{"OriginalsHelp", {"originals", "--help"}, 0, OriginalsUsage, ""},
        GroupCase{
            "ClonesAloneIsRefused", {"clones"}, 2, "", "quarvel-cli: \"clones\" needs a subcommand\n" + ClonesUsage},
        GroupCase{"OriginalsAloneIsRefused",
                  {"originals"},
                  2,
                  "",
                  "quarvel-cli: \"originals\" needs a subcommand\n" + OriginalsUsage},
        GroupCase{"ClonesWithOptionsButNoSubcommandIsRefused",
                  {"clones", "--list", "list.xml", "--source", "roms", "--dry-run"},
                  2,
                  "",
                  "quarvel-cli: \"clones\" needs a subcommand\n" + ClonesUsage}),
    test::CaseName());

} // namespace
} // namespace quarvel
