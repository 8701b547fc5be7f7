/*
 * Checks the bash completion script for quarvel-cli against what the program itself accepts and
 * lists. Completions sources the built script in a bash process, fills COMP_WORDS and COMP_CWORD
 * as bash would, calls _quarvel_cli and reads back COMPREPLY. OptionsInHelp runs the program with
 * --help and collects the option rows it prints. The first suite expects fixed offers for each
 * case, in a folder filled by test::WriteCollection so that file and folder completion has names
 * to offer. The second suite checks each command's options three ways: against its help, against
 * the completion after "--", and against the parser taking them all at once.
 */
#include "cli/CliProcess.h"
#include "support/NamedCases.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quarvel {
namespace {

using test::PrintTo;

// Runs the built completion as bash would for quarvel-cli followed by words, whose last one is the word
// being completed, and returns what it offers, sorted.
QStringList Completions(const QString& folder, const QStringList& words)
{
    // The completion file arrives as $1 and is shifted off, so the remaining arguments, starting
    // with "quarvel-cli", become COMP_WORDS and COMP_CWORD indexes the last one. For words {"o"},
    // COMP_WORDS is (quarvel-cli o) and COMP_CWORD is 1.
    const QString script = QStringLiteral(
        "source \"$1\"; shift; COMP_WORDS=(\"$@\"); COMP_CWORD=$(($# - 1)); _quarvel_cli; "
        "printf '%s\\n' \"${COMPREPLY[@]}\"");
    QProcess bash;
    bash.setWorkingDirectory(folder);
    // The "bash" after the script fills $0, which puts the completion path in $1 and the words
    // after it.
    bash.start(QStringLiteral("bash"),
               QStringList{"-c", script, "bash", QStringLiteral(QUARVEL_CLI_COMPLETION_PATH), "quarvel-cli"} + words);
    // A wait of -1 has no timeout, so a completion that never returns hangs the test rather than
    // failing it.
    EXPECT_TRUE(bash.waitForFinished(-1)) << bash.errorString().toStdString();
    EXPECT_EQ(bash.exitCode(), 0);
    // Anything on stderr fails the case even when the offers are right.
    EXPECT_EQ(bash.readAllStandardError(), QByteArray());
    // SkipEmptyParts drops the piece after the final newline. An empty COMPREPLY still makes
    // printf print one empty line, which this turns into an empty list, as
    // OffersNothingForFreeText expects.
    QStringList offered = QString::fromUtf8(bash.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Sorted so the check ignores the order the script offers in; the expected lists go through
    // Sorted as well.
    offered.sort();
    return offered;
}

// The options a command's help lists, in the help's order.
QStringList OptionsInHelp(const QStringList& words)
{
    // The help needs no collection, so an empty temporary folder is enough.
    QTemporaryDir folder;
    const test::CliResult result = test::RunCli(folder.path(), words + QStringList{"--help"});
    EXPECT_EQ(result.status, 0);
    QStringList options;
    // Only rows that begin with exactly two spaces and a long option count. The capture stops at
    // the first character outside [a-z-], so "  --list FILE" gives "--list".
    const QRegularExpression optionRow(QStringLiteral("^  (--[a-z-]+)"), QRegularExpression::MultilineOption);
    for (const QRegularExpressionMatch& match : optionRow.globalMatch(QString::fromUtf8(result.out)))
        options += match.captured(1);
    return options;
}

// The list is taken by value, so the caller's copy keeps its order.
QStringList Sorted(QStringList list)
{
    list.sort();
    return list;
}

// name becomes the test's name through test::CaseName; words follow "quarvel-cli", and the last
// one is the word being completed.
struct CompletionCase {
    const char* name;
    QStringList words;
    QStringList offered;
};

class CliCompletion : public ::testing::TestWithParam<CompletionCase> { };

TEST_P(CliCompletion, OffersExactly)
{
    QTemporaryDir folder;
    // The cases expect cats.ini, empty.xml, list.xml, out and roms among the names that the
    // collection leaves in the folder.
    test::WriteCollection(folder.path());
    EXPECT_EQ(Completions(folder.path(), GetParam().words), Sorted(GetParam().offered));
}

// In the last case, "size" is the value of --list, so "clones delete" are the command words, and
// "--d" completes among that command's options.
INSTANTIATE_TEST_SUITE_P(
    Cli, CliCompletion,
    ::testing::Values(
        CompletionCase{
            "OffersTheCommands", {""}, {"list", "size", "needs", "audit", "clones", "originals", "undo", "journal"}},
        CompletionCase{"CompletesACommandPrefix", {"o"}, {"originals"}},
        CompletionCase{"OffersTheSubcommandsOfClones", {"clones", ""}, {"delete", "move"}},
        CompletionCase{"OffersTheSubcommandsOfOriginals", {"originals", ""}, {"move", "copy"}},
        CompletionCase{"CompletesASubcommandPrefix", {"originals", "c"}, {"copy"}},
        CompletionCase{"OffersHelpAndVersionBeforeACommand", {"--"}, {"--help", "--version"}},
        CompletionCase{"OffersHelpAndVersionAfterAGroup", {"clones", "-"}, {"--help", "--version"}},
        CompletionCase{"OffersTheArchiveTypes", {"list", "--type", ""}, {"7z", "zip"}},
        CompletionCase{"OffersTheFormats", {"list", "--format", "j"}, {"json"}},
        CompletionCase{
            "OffersFilesForTheList", {"size", "--list", ""}, {"cats.ini", "empty.xml", "list.xml", "out", "roms"}},
        CompletionCase{"OffersFilesForTheCategories", {"list", "--categories", "c"}, {"cats.ini"}},
        CompletionCase{"OffersFoldersForTheSource", {"list", "--source", ""}, {"out", "roms"}},
        CompletionCase{"OffersFoldersForTheOutput", {"originals", "copy", "--output", "o"}, {"out"}},
        CompletionCase{"OffersNothingForFreeText", {"list", "--filter", ""}, {}},
        CompletionCase{"OffersACommandsOptionsWhenItsWordsAreComplete",
                       {"clones", "delete", ""},
                       {"--list", "--source", "--type", "--permanent", "--dry-run", "--help", "--version"}},
        CompletionCase{"OffersFilesForTheJournalToUndo", {"undo", "l"}, {"list.xml"}},
        CompletionCase{"OffersHelpAndVersionToUndo", {"undo", "--"}, {"--help", "--version"}},
        CompletionCase{
            "SkipsAnOptionsValueThatLooksLikeACommand", {"--list", "size", "clones", "delete", "--d"}, {"--dry-run"}}),
    test::CaseName());

// options are compared in order against the help, and unordered against the completion.
struct OptionsCase {
    const char* name;
    QStringList words;
    QStringList options; // in the order the help lists them
};

class CliCommandOptions : public ::testing::TestWithParam<OptionsCase> { };

TEST_P(CliCommandOptions, AreWhatTheHelpLists)
{
    EXPECT_EQ(OptionsInHelp(GetParam().words), GetParam().options);
}

TEST_P(CliCommandOptions, AreWhatTheCompletionOffersBesidesHelpAndVersion)
{
    QTemporaryDir folder;
    // No collection is written, since after "--" only options are offered. For {"size"}, the
    // expected list is every option except --present, plus --help and --version.
    EXPECT_EQ(Completions(folder.path(), GetParam().words + QStringList{"--"}),
              Sorted(GetParam().options + QStringList{"--help", "--version"}));
}

// Every listed option gets past the parser, which stops later at the missing list or folder.
TEST_P(CliCommandOptions, AreAllTakenTogether)
{
    QTemporaryDir folder;
    // --type, --format and --kind get values the parser takes, and the five flags get none. Every
    // other option gets "missing", so the run can only fail later, when it reads the list or the
    // folder.
    QStringList arguments = GetParam().words;
    for (const QString& option : GetParam().options) {
        arguments += option;
        if (option == QLatin1String("--type"))
            arguments += QStringLiteral("zip");
        else if (option == QLatin1String("--format"))
            arguments += QStringLiteral("json");
        else if (option == QLatin1String("--kind"))
            arguments += QStringLiteral("game");
        else if (!QStringList{"--present", "--no-clones", "--dry-run", "--working", "--permanent"}.contains(option))
            arguments += QStringLiteral("missing");
    }
    const test::CliResult result = test::RunCli(folder.path(), arguments);
    // Status 2 with a message that names "missing" shows that parsing itself went through; the
    // check accepts either a missing folder or an unreadable list.
    EXPECT_EQ(result.status, 2);
    EXPECT_TRUE(result.err.contains(" not found: missing/") || result.err.contains("cannot read the list missing"))
        << result.err.toStdString();
}

// size and needs take every entry but the first, --present, through Filters.mid(1).
const QStringList Filters{"--present", "--no-clones", "--filter",      "--category", "--categories",
                          "--kind",    "--working",   "--folder-file", "--section"};

INSTANTIATE_TEST_SUITE_P(
    Cli, CliCommandOptions,
    ::testing::Values(
        OptionsCase{"List", {"list"}, QStringList{"--list", "--source", "--type"} + Filters + QStringList{"--format"}},
        OptionsCase{"SizeWithoutPresentWhichItAlwaysImplies",
                    {"size"},
                    QStringList{"--list", "--source", "--type"} + Filters.mid(1)},
        OptionsCase{"NeedsWithTheFiltersButPresent",
                    {"needs"},
                    QStringList{"--list", "--source", "--type"} + Filters.mid(1) + QStringList{"--format"}},
        OptionsCase{"DeleteClones", {"clones", "delete"}, {"--list", "--source", "--type", "--permanent", "--dry-run"}},
        OptionsCase{
            "MoveClonesWithOutput", {"clones", "move"}, {"--list", "--source", "--output", "--type", "--dry-run"}},
        OptionsCase{"MoveOriginalsWithOutput",
                    {"originals", "move"},
                    {"--list", "--source", "--output", "--type", "--dry-run"}},
        OptionsCase{"CopyOriginalsWithOutput",
                    {"originals", "copy"},
                    {"--list", "--source", "--output", "--type", "--dry-run"}}),
    test::CaseName());

} // namespace
} // namespace quarvel
