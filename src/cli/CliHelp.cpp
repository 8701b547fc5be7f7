/*
 * Renders the --help texts from CliCommandTable. UsageOf picks the program's list of commands for
 * None, a group's subcommand list when GroupOf finds the command, and a command's synopsis,
 * description and option rows otherwise. All prose goes through Wrapped and every two-column entry
 * goes through Row, so lines stay within 79 columns and the second column always starts at column
 * 21.
 */
#include "cli/CliHelp.h"

#include "cli/CliCommandTable.h"
#include "version/ProductVersion.h"

namespace quarvel {

namespace {

// Fits an 80-column terminal without its last column, where some terminals wrap early.
constexpr qsizetype MaxLineLength = 79;
// A name with its two-space indent may take up to 19 columns and still leave two spaces before its
// text. A longer name puts its text on the next line.
constexpr qsizetype TextColumn = 21;

// Fills text into lines of at most MaxLineLength columns, starting at column indent, as every
// following line does.
QString Wrapped(const QString& text, qsizetype indent)
{
    // column tracks where the next character lands, starting at indent for the first line.
    QString wrapped;
    qsizetype column = indent;
    // Splitting on spaces with SkipEmptyParts collapses runs of spaces into one.
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!wrapped.isEmpty()) {
            // The first word is never measured, so a word wider than the room left sits alone on
            // its line and can pass column 79. With indent 21, column 26 and a 5-letter word, 26 +
            // 1 + 5 = 32 fits.
            const bool fits = column + 1 + word.size() <= MaxLineLength;
            wrapped += fits ? QStringLiteral(" ") : QLatin1Char('\n') + QString(indent, QLatin1Char(' '));
            column = fits ? column + 1 : indent;
        }
        wrapped += word;
        column += word.size();
    }
    // The result always ends in a newline, and an empty text gives just "\n".
    return wrapped + QLatin1Char('\n');
}

// One row of a two-column list: the name, then its text from TextColumn on.
QString Row(const QString& name, const QString& text)
{
    const QString left = QStringLiteral("  ") + name;
    // For "--list FILE", left is 13 columns and the gap is 8 spaces. A name whose left part is
    // over 19 columns breaks to a new line indented 21.
    const QString gap = left.size() + 2 <= TextColumn ? QString(TextColumn - left.size(), QLatin1Char(' '))
                                                      : QLatin1Char('\n') + QString(TextColumn, QLatin1Char(' '));
    return left + gap + Wrapped(text, TextColumn);
}

QString CommonOptionsSentence()
{
    QStringList dashed;
    for (const QString& name : CliCommandTable::CommonOptions())
        dashed += CliCommandTable::Dashed(name);
    // Two common options read as "Every command takes --help and --version."
    return QStringLiteral("Every command takes %1.").arg(dashed.join(QStringLiteral(" and ")));
}

QString ExitStatusSentence()
{
    QStringList statuses;
    for (const CliExitStatus& exit : CliCommandTable::ExitStatuses())
        statuses += QStringLiteral("%1 %2").arg(exit.status).arg(QString::fromLatin1(exit.meaning));
    return QStringLiteral("Exit status: ") + statuses.join(QStringLiteral("; ")) + QLatin1Char('.');
}

// The option as typed, with its value's placeholder.
QString OptionWithValue(const CliOptionSpec& option)
{
    const QString dashed = CliCommandTable::Dashed(QString::fromLatin1(option.name));
    // A flag shows its bare name, while a valued option shows its placeholder, as in "--list
    // FILE".
    return option.value ? dashed + QLatin1Char(' ') + QString::fromLatin1(option.value) : dashed;
}

} // namespace

QString CliHelp::UsageOf(CliCommand command)
{
    // None is tested first and groups second, so CommandUsage only receives commands and expects
    // the table to hold each of them.
    if (command == CliCommand::None)
        return ProgramUsage();
    if (CliCommandTable::GroupOf(command))
        return GroupUsage(command);
    return CommandUsage(command);
}

QString CliHelp::VersionLine()
{
    // The version macro joins the literal when compiling, and the line ends in a newline for
    // Print.
    return QStringLiteral("quarvel-cli " QUARVEL_PRODUCT_VERSION "\n");
}

QString CliHelp::ProgramUsage()
{
    // The layout is: the synopsis, the wrapped description, one row per command in the table's
    // order, then the common options, a pointer to per-command help and the exit statuses.
    QString usage = QStringLiteral("Usage: quarvel-cli COMMAND [OPTIONS]\n\n")
                    + Wrapped(CliCommandTable::ProgramDescription(), 0) + QStringLiteral("\nCommands:\n");
    for (const CliCommandSpec& spec : CliCommandTable::Commands())
        usage += Row(QString::fromLatin1(spec.words), QString::fromLatin1(spec.summary));
    return usage + QLatin1Char('\n') + Wrapped(CommonOptionsSentence(), 0)
           + QStringLiteral("quarvel-cli COMMAND --help tells more.\n") + Wrapped(ExitStatusSentence(), 0);
}

QString CliHelp::GroupUsage(CliCommand group)
{
    // UsageOf reaches this only after GroupOf found the group, so the dereference has a value.
    const CliGroupSpec& spec = *CliCommandTable::GroupOf(group);
    const QString word = QString::fromLatin1(spec.word);
    QStringList subCommands;
    QString rows;
    for (const CliCommandSpec* command : CliCommandTable::CommandsOf(spec)) {
        const QString subCommand = CliCommandTable::SubCommandOf(*command);
        subCommands += subCommand;
        rows += Row(subCommand, QString::fromLatin1(command->summary));
    }
    // A group "clones" with delete and move gives "Usage: quarvel-cli clones delete|move
    // [OPTIONS]", then one row per subcommand.
    return QStringLiteral("Usage: quarvel-cli %1 %2 [OPTIONS]\n\nSubcommands:\n")
               .arg(word, subCommands.join(QLatin1Char('|')))
           + rows + QStringLiteral("\nquarvel-cli %1 SUBCOMMAND --help tells more.\n").arg(word);
}

QString CliHelp::CommandUsage(CliCommand command)
{
    const CliCommandSpec& spec = *CliCommandTable::CommandOf(command);
    QString synopsis = QStringLiteral("Usage: quarvel-cli ") + QString::fromLatin1(spec.words);
    if (spec.operand)
        synopsis += QStringLiteral(" [%1]").arg(QString::fromLatin1(spec.operand));
    QString rows;
    for (const QString& name : spec.options) {
        // Option throws std::out_of_range for a name missing from the table, and Run reports that
        // as bad input.
        const CliOptionSpec& option = CliCommandTable::Option(name);
        // Required options appear unbracketed in the synopsis, yet every listed option, required
        // or not, still gets a row.
        if (option.required)
            synopsis += QLatin1Char(' ') + OptionWithValue(option);
        rows += Row(OptionWithValue(option), QString::fromLatin1(option.text));
    }
    const QString usage = synopsis + QStringLiteral(" [OPTIONS]\n\n")
                          + Wrapped(CliCommandTable::DescriptionOf(spec), 0);
    // The Options heading is left out for a command that lists no options.
    return rows.isEmpty() ? usage : usage + QStringLiteral("\nOptions:\n") + rows;
}

} // namespace quarvel
