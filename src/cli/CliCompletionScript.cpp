/*
 * Builds the bash completion script by filling the four placeholders of a fixed template with text
 * read from CliCommandTable. Text puts an alternation of every valued option into %1, case arms
 * that complete an option's value into %2, the common options into %3, and into %4 the arms that
 * set the next words, the options and the file operand for the words typed so far. When it runs,
 * the script joins the typed non-option words into command, skipping each valued option's value.
 * It then answers from prev first, and from command after that.
 */
#include "cli/CliCompletionScript.h"

#include "cli/CliCommandTable.h"

namespace quarvel {

namespace {

// The scan skips each valued option's value, so that a file name is never read as a command word.
const char* const Script = R"(# bash completion for quarvel-cli, written by its build from the program's own table of
# commands and options: change that table, not this file.
_quarvel_cli_reply()
{
    mapfile -t COMPREPLY < <(compgen "$@" -- "$cur")
}

_quarvel_cli()
{
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
    local command="" word i
    for ((i = 1; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        case $word in
            %1) ((i++)) ;;
            -*) ;;
            *) command=${command:+$command }$word ;;
        esac
    done
    case $prev in
%2    esac
    local next="" options="%3" operand=""
    case $command in
%4    esac
    if [[ -n $operand && $cur != -* ]]; then
        compopt -o filenames 2>/dev/null; _quarvel_cli_reply -f
    elif [[ -n $next && $cur != -* ]]; then
        _quarvel_cli_reply -W "$next"
    else
        _quarvel_cli_reply -W "$options"
    fi
}

complete -F _quarvel_cli quarvel-cli
)";

// Dashes each name and joins them with spaces, the word list compgen -W takes: {"help", "version"}
// gives "--help --version".
QString DashedAll(const QStringList& names)
{
    QStringList dashed;
    for (const QString& name : names)
        dashed += CliCommandTable::Dashed(name);
    return dashed.join(QLatin1Char(' '));
}

// Quotes the words so that a multi-word command such as "clones delete" matches as one pattern,
// and so that empty words give the arm "") for a line with no command word typed yet.
QString WordArm(const QString& words, const QString& assignment)
{
    return QStringLiteral("        \"%1\") %2 ;;\n").arg(words, assignment);
}

// FILE and DIR complete names on disk, a|b the choices; any other placeholder offers nothing.
QString ValueAction(const QString& value)
{
    if (value == QLatin1String("FILE"))
        return QStringLiteral("compopt -o filenames 2>/dev/null; _quarvel_cli_reply -f");
    if (value == QLatin1String("DIR"))
        return QStringLiteral("compopt -o filenames 2>/dev/null; _quarvel_cli_reply -d");
    // A choice "a|b|c" becomes compgen -W "a b c".
    if (value.contains(QLatin1Char('|')))
        return QStringLiteral("_quarvel_cli_reply -W \"%1\"").arg(value.split(QLatin1Char('|')).join(QLatin1Char(' ')));
    // An empty reply, so the command's options are not offered where a value belongs.
    return QStringLiteral("COMPREPLY=()");
}

} // namespace

// The words that may follow the words typed so far: the first word of every command, or a group's subcommands.
QString CliCompletionScript::NextWordArms()
{
    // Keeps each first word once, in the table's order: "clones delete" and "clones move" add
    // "clones" only once.
    QStringList firstWords;
    for (const CliCommandSpec& command : CliCommandTable::Commands()) {
        const QString first = QString::fromLatin1(command.words).section(QLatin1Char(' '), 0, 0);
        if (!firstWords.contains(first))
            firstWords += first;
    }
    // With nothing typed yet, the next words are the command names' first words, while options
    // keeps the common options it started with.
    QString arms = WordArm(QString(), QStringLiteral("next=\"%1\"").arg(firstWords.join(QLatin1Char(' '))));
    for (const CliGroupSpec& group : CliCommandTable::Groups()) {
        QStringList subCommands;
        for (const CliCommandSpec* command : CliCommandTable::CommandsOf(group))
            subCommands += CliCommandTable::SubCommandOf(*command);
        // A group's arm sets only next, so a bare group word offers its subcommands and, after a
        // dash, just the common options.
        arms += WordArm(QString::fromLatin1(group.word),
                        QStringLiteral("next=\"%1\"").arg(subCommands.join(QLatin1Char(' '))));
    }
    return arms;
}

QString CliCompletionScript::Text()
{
    // The multi-argument arg fills %1 to %4 in a single pass, so a "%" inside any generated arm is
    // never substituted again.
    return QString::fromLatin1(Script).arg(ValuedOptionsPattern(), ValueArms(),
                                           DashedAll(CliCommandTable::CommonOptions()), WordArms());
}

QString CliCompletionScript::ValuedOptionsPattern()
{
    QStringList valued;
    for (const CliOptionSpec& option : CliCommandTable::Options()) {
        if (option.value)
            valued += CliCommandTable::Dashed(QString::fromLatin1(option.name));
    }
    // Joined with "|" to form one bash case pattern, for example "--list|--source".
    return valued.join(QLatin1Char('|'));
}

QString CliCompletionScript::ValueArms()
{
    QString arms;
    for (const CliOptionSpec& option : CliCommandTable::Options()) {
        // Only valued options get an arm, so a flag in prev falls through to the command's own
        // options.
        if (option.value)
            arms += ValueArmOf(option);
    }
    return arms;
}

QString CliCompletionScript::ValueArmOf(const CliOptionSpec& option)
{
    // The return in each arm ends completion there, so a value's candidates replace the command
    // arms that would otherwise run.
    return QStringLiteral("        %1) %2; return ;;\n")
        .arg(CliCommandTable::Dashed(QString::fromLatin1(option.name)), ValueAction(QString::fromLatin1(option.value)));
}

QString CliCompletionScript::WordArms()
{
    QString arms = NextWordArms();
    for (const CliCommandSpec& command : CliCommandTable::Commands()) {
        // Only the listed options and the common ones are offered, and never the command's implied
        // options.
        const QString options = DashedAll(command.options + CliCommandTable::CommonOptions());
        // The operand names a file on disk.
        const QString operand = command.operand ? QStringLiteral(" operand=1") : QString();
        // The operand flag makes the script complete file names for any word that does not start
        // with a dash.
        arms += WordArm(QString::fromLatin1(command.words), QStringLiteral("options=\"%1\"%2").arg(options, operand));
    }
    return arms;
}

} // namespace quarvel
