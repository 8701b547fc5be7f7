/*
 * Turns the argument list into CliOptions in a fixed order. First the parser learns every option
 * from the table, and the positional words are matched to a command. Help and version then return
 * early. Only after that are bare groups, options the command does not take, and the values
 * themselves checked. Every rejection is a CliError thrown at the first problem found.
 */
#include "cli/CliArguments.h"

#include "cli/CliCommandTable.h"
#include "cli/CliError.h"
#include "cli/CliHelp.h"
#include "files/Paths.h"

#include <QCommandLineParser>

namespace quarvel {

namespace {

void AddOptions(QCommandLineParser& parser)
{
    // Makes "-list" read as "--list" rather than as the letters l, i, s and t.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const CliOptionSpec& option : CliCommandTable::Options()) {
        const QString name = QString::fromLatin1(option.name);
        // Every option is registered whatever the command. Which options a command accepts is
        // checked only after parsing.
        parser.addOption(option.value ? QCommandLineOption(name, QString(), QStringLiteral("value"))
                                      : QCommandLineOption(name));
    }
}

// The command the words name; the word after those of a command that takes one is its operand.
CliCommand CommandOf(const QStringList& words, QString& operand)
{
    const QString named = words.join(QLatin1Char(' '));
    for (const CliCommandSpec& spec : CliCommandTable::Commands()) {
        if (named == QLatin1String(spec.words))
            return spec.command;
        // For a command with an operand, all words but the last are compared. So "undo x.journal"
        // matches "undo" and leaves "x.journal" as the operand, while "undo" alone already matched
        // the full name above.
        if (spec.operand && words.mid(0, words.size() - 1).join(QLatin1Char(' ')) == QLatin1String(spec.words)) {
            operand = words.last();
            return spec.command;
        }
    }
    // Groups are tried only when no command matched. "clones" alone gives the group's command, and
    // "clones bogus" gets an error that points to the group's help.
    for (const CliGroupSpec& group : CliCommandTable::Groups()) {
        if (named == QLatin1String(group.word))
            return group.command;
        if (words.first() == QLatin1String(group.word))
            throw CliError(
                QStringLiteral("unknown command \"%1\"; see quarvel-cli %2 --help").arg(named, words.first()));
    }
    throw CliError(QStringLiteral("unknown command \"%1\"; see quarvel-cli --help").arg(named));
}

// A group's word alone runs nothing: the error names the commands it starts.
void RejectGroup(CliCommand command)
{
    // GroupOf finds only group entries, so a real command passes through without error.
    const CliGroupSpec* group = CliCommandTable::GroupOf(command);
    if (group) {
        // The group's usage text loses its last character before being joined to the message.
        throw CliError(QStringLiteral("\"%1\" needs a subcommand\n%2")
                           .arg(QString::fromLatin1(group->word), CliHelp::UsageOf(command).chopped(1)));
    }
}

void RejectOptionsNotTaken(const QCommandLineParser& parser, CliCommand command)
{
    const CliCommandSpec& spec = *CliCommandTable::CommandOf(command);
    // Help and version are taken by every command. Implied options are accepted as well, so "size
    // --present" still parses.
    const QStringList taken = spec.options + spec.implied + CliCommandTable::CommonOptions();
    for (const QString& name : parser.optionNames()) {
        if (!taken.contains(name))
            throw CliError(QStringLiteral("this command does not take --%1").arg(name));
    }
}

int SourceTypeOf(const QString& text)
{
    // Returns 0 for 7z, which is also the answer when --type is absent, and 1 for zip.
    if (text.isEmpty() || text == QStringLiteral("7z"))
        return 0;
    if (text == QStringLiteral("zip"))
        return 1;
    throw CliError(QStringLiteral("--type must be 7z or zip, not \"%1\"").arg(text));
}

RowFormat FormatOf(const QString& text)
{
    if (text.isEmpty() || text == QStringLiteral("tsv"))
        return RowFormat::Tsv;
    if (text == QStringLiteral("json"))
        return RowFormat::Json;
    throw CliError(QStringLiteral("--format must be tsv or json, not \"%1\"").arg(text));
}

KindFilter KindsOf(const QStringList& words, bool workingGamesOnly)
{
    // The working-games flag is set first, then every --kind word adds its kind. The error for an
    // unknown word lists the kind option's own placeholder as the choices.
    KindFilter kinds;
    kinds.SetWorkingGamesOnly(workingGamesOnly);
    for (const QString& word : words) {
        const std::optional<MachineKind> kind = MachineKindOfWord(word);
        if (!kind)
            throw CliError(QStringLiteral("--kind must be %1, not \"%2\"")
                               .arg(QString::fromLatin1(CliCommandTable::Option(QStringLiteral("kind")).value), word));
        kinds.Add(*kind);
    }
    return kinds;
}

void ReadFolderFiles(const QCommandLineParser& parser, CliOptions& options)
{
    options.folderFiles = parser.values(QStringLiteral("folder-file"));
    options.folderSections = parser.values(QStringLiteral("section"));
    // Files and sections are paired by position, so their counts must agree: two --folder-file
    // with one --section is rejected.
    if (options.folderFiles.size() != options.folderSections.size())
        throw CliError(
            QStringLiteral("every --folder-file needs its --section, and every --section its --folder-file"));
}

QString Required(const QCommandLineParser& parser, const char* name)
{
    // An option given with an empty value counts as missing, the same as one not given.
    const QString value = parser.value(QString::fromLatin1(name));
    if (value.isEmpty())
        throw CliError(QStringLiteral("--%1 is required; see --help").arg(QString::fromLatin1(name)));
    return value;
}

// A folder typed without its trailing delimiter reads as the window's picker would leave it.
QString FolderOf(const QString& text)
{
    // An empty folder stays empty, so list without --source still means that no folder is read.
    return text.isEmpty() ? text : AddSlash(text);
}

void ReadValues(const QCommandLineParser& parser, CliOptions& options)
{
    // The journal's commands read no list and no folder.
    if (!CliCommandTable::CommandOf(options.command)->options.contains(QStringLiteral("list")))
        return;
    options.listPath = Required(parser, "list");
    // A list needs no folder: without one every machine is listed as absent.
    options.sourceFolder = FolderOf(options.command == CliCommand::List ? parser.value(QStringLiteral("source"))
                                                                        : Required(parser, "source"));
    // Options not given read as empty text, which SourceTypeOf and FormatOf both take as their
    // defaults.
    options.sourceType = SourceTypeOf(parser.value(QStringLiteral("type")));
    options.format = FormatOf(parser.value(QStringLiteral("format")));
    options.present = parser.isSet(QStringLiteral("present"));
    options.noClones = parser.isSet(QStringLiteral("no-clones"));
    options.filterText = parser.value(QStringLiteral("filter"));
    options.categories = parser.values(QStringLiteral("category"));
    options.categoriesPath = parser.value(QStringLiteral("categories"));
    options.kinds = KindsOf(parser.values(QStringLiteral("kind")), parser.isSet(QStringLiteral("working")));
    ReadFolderFiles(parser, options);
    options.dryRun = parser.isSet(QStringLiteral("dry-run"));
    options.fixDatPath = parser.value(QStringLiteral("fixdat"));
    options.fullAudit = parser.isSet(QStringLiteral("full"));
    options.permanent = parser.isSet(QStringLiteral("permanent"));
    // Only commands whose spec lists --output require it. BatchCommand adds it only to operations
    // that do not delete.
    if (CliCommandTable::CommandOf(options.command)->options.contains(QStringLiteral("output")))
        options.outputFolder = FolderOf(Required(parser, "output"));
}

} // namespace

CliOptions CliArguments::Parse(const QStringList& arguments)
{
    QCommandLineParser parser;
    AddOptions(parser);
    // Fails on an unknown option or a missing value. Help is a plain registered option here, so
    // the parser does not act on it.
    if (!parser.parse(arguments))
        throw CliError(parser.errorText());

    CliOptions options;
    options.help = parser.isSet(QStringLiteral("help"));
    options.version = parser.isSet(QStringLiteral("version"));
    const QStringList words = parser.positionalArguments();
    // The operand goes to the journal path; undo is the only command in the table with an operand.
    if (!words.isEmpty())
        options.command = CommandOf(words, options.journalPath);
    // The command is resolved before this return. So "foo --help" still fails as unknown, while
    // "audit --help" returns with its command set.
    if (options.help || options.version)
        return options;
    if (options.command == CliCommand::None)
        throw CliError(QStringLiteral("no command given; see quarvel-cli --help"));
    // A bare group must be rejected first. A group's command has no CommandSpec, and
    // RejectOptionsNotTaken dereferences the spec it looks up.
    RejectGroup(options.command);
    RejectOptionsNotTaken(parser, options.command);
    // Values are read last, once the command and its options are known to fit each other.
    ReadValues(parser, options);
    return options;
}

} // namespace quarvel
