/*
 * Writes quarvel-cli's manual page in roff from CliCommandTable. Text joins, in order, the header
 * and name, the synopsis, the description, one entry per command, one per option, the exit
 * statuses, fixed examples and a see-also line. Every piece of table text passes through Roff
 * before it meets a macro, and the synopsis uses the .SY, .OP and .YS macros of the man package.
 */
#include "cli/CliManPage.h"

#include "cli/CliCommandTable.h"
#include "version/ProductVersion.h"

namespace quarvel {

namespace {

// Plain text as roff prints it: a dash as a dash that copies back into a shell, a backslash as
// itself, and a line never read as a request.
QString Roff(const QString& text)
{
    // Backslashes are escaped before dashes, or the backslash in each added "\-" would be doubled.
    // For example, "a-b\c" becomes "a\-b\ec".
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\e")).replace(QLatin1Char('-'), QStringLiteral("\\-"));
    // Only the text's first character is checked: "\&" is zero-width and stops a leading dot or
    // quote from reading as a control line.
    if (escaped.startsWith(QLatin1Char('.')) || escaped.startsWith(QLatin1Char('\'')))
        escaped.prepend(QStringLiteral("\\&"));
    return escaped;
}

QString Roff(const char* text)
{
    return Roff(QString::fromLatin1(text));
}

QString DashedName(const CliOptionSpec& option)
{
    return Roff(CliCommandTable::Dashed(QString::fromLatin1(option.name)));
}

// The option in bold and its value's placeholder in italics, as a line of its own.
QString OptionLine(const CliOptionSpec& option)
{
    if (!option.value)
        return QStringLiteral(".B %1\n").arg(DashedName(option));
    // .BI alternates bold and italic, and the quoted argument carries a leading space, so "--list
    // FILE" prints as a bold option, a space and an italic FILE.
    return QStringLiteral(".BI %1 \" %2\"\n").arg(DashedName(option), Roff(option.value));
}

struct Example {
    // The sentence printed above the example.
    const char* what;
    // It may span several lines joined by a trailing backslash, and is printed as written.
    const char* commandLine;
};

// Each line fits the page's example indent on an 80-column terminal.
const Example ExampleSpecs[]{
    {"List the present originals of one category as TSV:", "quarvel-cli list --list mame.xml --source ~/roms \\\n"
                                                           "    --present --no-clones --category \"Maze / Collect\""},
    {"Total size of the present machines whose fields contain \"namco\":",
     "quarvel-cli size --list mame.xml --source ~/roms --filter namco"},
    {"See what deleting the clones would do, with the list the emulator writes, then do it:",
     "quarvel-cli clones delete --list /usr/games/mame --source ~/roms \\\n"
     "    --dry-run\n"
     "quarvel-cli clones delete --list /usr/games/mame --source ~/roms"},
    {"Copy the zipped originals to a backup folder:", "quarvel-cli originals copy --list mame.xml --source ~/roms \\\n"
                                                      "    --type zip --output /mnt/backup"},
};

} // namespace

QString CliManPage::Text()
{
    // The date field of .TH is left empty, and the version comes from the macro at compile time.
    return QStringLiteral(".TH QUARVEL\\-CLI 1 \"\" \"quarvel\\-cli " QUARVEL_PRODUCT_VERSION "\" \"User Commands\"\n"
                          ".SH NAME\n"
                          "quarvel\\-cli \\- list and clean a MAME ROM archive collection without a window\n")
           + Synopsis() + QStringLiteral(".SH DESCRIPTION\n") + Roff(CliCommandTable::ProgramDescription())
           + QLatin1Char('\n') + Commands() + Options() + ExitStatus() + Examples()
           + QStringLiteral(".SH SEE ALSO\n.BR mame (6)\n");
}

QString CliManPage::Synopsis()
{
    QString synopsis = QStringLiteral(".SH SYNOPSIS\n");
    for (const CliCommandSpec& command : CliCommandTable::Commands())
        synopsis += SynopsisOf(command);
    // After one synopsis per command come two generic forms: an optional COMMAND with --help, and
    // --version alone.
    return synopsis
           + QStringLiteral(".SY quarvel\\-cli\n.RI [ COMMAND ]\n.B \\-\\-help\n.YS\n"
                            ".SY quarvel\\-cli\n.B \\-\\-version\n.YS\n");
}

QString CliManPage::SynopsisOf(const CliCommandSpec& command)
{
    QString synopsis = QStringLiteral(".SY quarvel\\-cli\n.B %1\n").arg(Roff(command.words));
    if (command.operand)
        synopsis += QStringLiteral(".RI [ %1 ]\n").arg(Roff(command.operand));
    for (const QString& name : command.options) {
        const CliOptionSpec& option = CliCommandTable::Option(name);
        const QString value = option.value ? QLatin1Char(' ') + Roff(option.value) : QString();
        // Required options print as plain bold and italic lines, while the rest go through .OP,
        // which brackets them as optional.
        synopsis += option.required ? OptionLine(option) : QStringLiteral(".OP %1%2\n").arg(DashedName(option), value);
    }
    return synopsis + QStringLiteral(".YS\n");
}

QString CliManPage::Commands()
{
    QString commands = QStringLiteral(".SH COMMANDS\n");
    for (const CliCommandSpec& command : CliCommandTable::Commands()) {
        // DescriptionOf adds the text shared by the commands that walk a name list, so this
        // matches each command's --help paragraph.
        commands +=
            QStringLiteral(".TP\n.B %1\n%2\n").arg(Roff(command.words), Roff(CliCommandTable::DescriptionOf(command)));
    }
    return commands;
}

QString CliManPage::Options()
{
    QString options = QStringLiteral(".SH OPTIONS\n");
    for (const CliOptionSpec& option : CliCommandTable::Options())
        options += QStringLiteral(".TP\n") + OptionLine(option) + Roff(option.text) + QLatin1Char('\n');
    return options;
}

QString CliManPage::ExitStatus()
{
    QString statuses = QStringLiteral(".SH EXIT STATUS\n");
    for (const CliExitStatus& exit : CliCommandTable::ExitStatuses())
        statuses += QStringLiteral(".TP\n.B %1\n%2\n").arg(exit.status).arg(Roff(exit.meaning));
    return statuses;
}

QString CliManPage::Examples()
{
    QString examples = QStringLiteral(".SH EXAMPLES\n");
    for (const Example& example : ExampleSpecs) {
        // .RS 4 indents, and .nf keeps the example's own line breaks. Roff turns each trailing
        // backslash into \e, so it prints at the line's end instead of joining the lines.
        examples += QStringLiteral(".PP\n%1\n.PP\n.RS 4\n.nf\n%2\n.fi\n.RE\n")
                        .arg(Roff(example.what), Roff(example.commandLine));
    }
    return examples;
}

} // namespace quarvel
