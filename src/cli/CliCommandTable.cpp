/*
 * Holds the command line's static tables of options, commands, groups and exit statuses, with the
 * lookups that parsing and help share. A command's words are its full name. A group is a first
 * word that several commands share, and CommandsOf finds a group's members by that word followed
 * by a blank. Batch commands are built by BatchCommand from their operation, and a spec's batch
 * member marks a command as one.
 */
#include "cli/CliCommandTable.h"

#include "cli/CliError.h"
#include "cli/CliRunner.h"

#include <algorithm>
#include <stdexcept>

namespace quarvel {

namespace {

// The kind words of the machine table, as one choice placeholder: "game|bios|device|mechanical".
const char* KindChoices()
{
    // Built once on first use and kept static, so the returned pointer stays valid for the whole
    // run. The option table keeps that pointer as the --kind placeholder.
    static const QByteArray choices = [] {
        QByteArrayList words;
        for (const MachineKindInfo& info : MachineKinds())
            words.append(info.word);
        // Joins the words of MachineKinds in table order, separated by "|".
        return words.join('|');
    }();
    return choices.constData();
}

// Each entry holds the option name, its value placeholder and its help text, plus a flag. A null
// placeholder makes AddOptions register the option as a flag that takes no value. KindChoices runs
// while this table is built.
const std::vector<CliOptionSpec> OptionSpecs{
    {"list", "FILE", "the machine list (MAME's -listxml, or a datafile of games), or the MAME program to run", true},
    {"source", "DIR", "the folder of archives (list takes none, and then shows every machine absent)", true},
    {"output", "DIR", "the folder the archives go to; it must exist", true},
    {"type", "7z|zip", "the archive type (default 7z)"},
    {"present", nullptr, "only machines whose archive is in the source folder"},
    {"no-clones", nullptr, "leave the clones out"},
    {"filter", "TEXT", "only machines with TEXT in a field, ignoring letter case"},
    {"category", "NAME", "only machines of this category (repeatable; \"-Missing Category-\" for those without one)"},
    {"categories", "FILE", "a category list (catver.ini or sectioned) instead of the built-in one"},
    {"kind", KindChoices(), "only machines of this kind (repeatable): a game is runnable and none of the others"},
    {"working", nullptr, "only working games: games whose driver MAME rates good or imperfect"},
    {"folder-file", "FILE",
     "a MAME folders file (bestgames.ini, series.ini, nplayers.ini ...); repeatable, each with its --section"},
    {"section", "NAME", "only machines that the matching --folder-file lists in this folder"},
    {"format", "tsv|json", "TSV with a header row (default), or JSON lines"},
    {"fixdat", "FILE", "also write the missing and bad ROMs as a Logiqx XML datafile"},
    {"full", nullptr, "also decompress every entry and check its CRC-32 and SHA-1"},
    {"dry-run", nullptr, "print what each name would have done; touch nothing"},
    {"permanent", nullptr, "delete the archives for good instead of moving them to the trash"},
    {"help", nullptr, "print the usage of the program, a group or a command, and stop"},
    {"version", nullptr, "print the program's version and stop"},
};

// The machine filters. list takes all of them, and other commands list most of them one by one.
const QStringList FilterOptions{"present", "no-clones", "filter",      "category", "categories",
                                "kind",    "working",   "folder-file", "section"};

// A batch operation's command: its words come with the operation, its options follow from what it does.
CliCommandSpec BatchCommand(CliCommand command, BatchOperation operation, const char* summary, const char* description)
{
    const BatchOperationInfo& info = BatchOperationInfo::Of(operation);
    // A non-deleting operation gets list, source, output, type and dry-run. A deleting one gets
    // list, source, type, permanent and dry-run instead.
    QStringList options{"list", "source"};
    if (!info.Deletes())
        options.append("output");
    options.append("type");
    if (info.Deletes())
        options.append("permanent");
    options.append("dry-run");
    // A batch command has no implied options and no operand. The stored operation is what
    // BatchOperationOf and DescriptionOf look for.
    return {command, info.words, summary, description, options, {}, nullptr, operation};
}

// Each spec gives the command, its words, a summary and a description, then the options it takes
// and the options it implies. A command that takes an operand names its placeholder after those.
// CliArguments tries these in table order, full names before operands.
const std::vector<CliCommandSpec> CommandSpecs{
    {CliCommand::List,
     "list",
     "print the machines as TSV or JSON lines",
     "Prints one row per machine in the list's order: Rom, Game, Year, Manufacturer, Category, Size (bytes), "
     "SizeText, IsClone (0/1), InDisk (0/1).",
     QStringList{"list", "source", "type"} + FilterOptions + QStringList{"format"},
     {}},
    {CliCommand::Size,
     "size",
     "print the total size of the present machines",
     "Prints the total size of the present machines that pass the filters: the bytes, a tab, and the size text.",
     {"list", "source", "type", "no-clones", "filter", "category", "categories", "kind", "working", "folder-file",
      "section"},
     // The size counts present machines alone; --present stays accepted for the scripts that pass it.
     {"present"}},
    {CliCommand::Needs,
     "needs",
     "print what the present machines lack",
     "Prints one row per present machine that needs an archive missing from the source folder: its parent when "
     "it is a clone of a split set, its BIOS, or a device with ROMs of its own. Rom, then the missing archives "
     "separated by blanks.",
     {"list", "source", "type", "no-clones", "filter", "category", "categories", "kind", "working", "folder-file",
      "section", "format"},
     {}},
    {CliCommand::Audit,
     "audit",
     "check the present machines' archives against the list's ROMs",
     "Reads the directory of every present machine's archive, and of the parent, BIOS and device archives it "
     "needs, and prints one row per present machine: Rom, Status (complete, incomplete, bad or unreadable), Set "
     "(non-merged, split or merged, as the archives show), Problems and Unknown (entries no ROM accounts for). "
     "ROMs are found by CRC and size, then by name; no data is read unless --full is given, which also "
     "decompresses every entry and checks its CRC-32 and SHA-1 (where the list gives one). What was read is kept "
     "in the user's cache folder and read again only from an archive whose size or modification time changed. "
     "The counts per status follow on standard error. Ctrl-C stops it.",
     {"list", "source", "type", "no-clones", "filter", "category", "categories", "kind", "working", "folder-file",
      "section", "format", "fixdat", "full"},
     {"present"}},
    BatchCommand(CliCommand::DeleteClones, BatchOperation::DeleteClones, "delete the archives of the clones",
                 "Moves the archive of every clone of the list that is in the source folder to the trash of its "
                 "volume, where the desktop can restore it, or deletes it for good with --permanent. A volume "
                 "without a trash keeps its archives."),
    BatchCommand(CliCommand::MoveClones, BatchOperation::MoveClones, "move the archives of the clones to --output",
                 "Moves the archive of every clone of the list that is in the source folder to the output folder."),
    BatchCommand(CliCommand::MoveOriginals, BatchOperation::MoveOriginals,
                 "move the archives of the originals to --output",
                 "Moves the archive of every original of the list that is in the source folder to the output "
                 "folder."),
    BatchCommand(CliCommand::CopyOriginals, BatchOperation::CopyOriginals,
                 "copy the archives of the originals to --output",
                 "Copies the archive of every original of the list that is in the source folder to the output "
                 "folder."),
    {CliCommand::Undo,
     "undo",
     "reverse the last file operation, or the one of JOURNAL",
     "Reverses a file operation from its journal, its last archive first: moved and trashed archives go back "
     "where they were, never replacing a file there, and the copies it made go while they are as it made them "
     "and their originals are still there. Without JOURNAL it undoes the newest journal. Prints one line for "
     "each archive it could not put back, and why, and a journal is never undone twice. Ctrl-C or SIGTERM "
     "stops between two archives; undo again to finish.",
     {},
     {},
     "JOURNAL"},
    {CliCommand::Journal,
     "journal",
     "list the journals of the file operations",
     "Prints one row per journal, oldest first, as TSV with a header row: File, Time, Operation, Archives "
     "(the archives it names), Undone (when it was undone, if it was).",
     {},
     {}},
};

// A group word names no command of its own. Its members are the commands whose words start with
// that word and a blank, so a command named "clones move" would belong to "clones".
const std::vector<CliGroupSpec> GroupSpecs{
    {CliCommand::Clones, "clones"},
    {CliCommand::Originals, "originals"},
};

// Pairs each status value, taken from CliRunner and CliError, with the text that describes it.
const std::vector<CliExitStatus> ExitStatusSpecs{
    {CliRunner::Succeeded, "success"},
    {CliRunner::FileOperationFailed, "a file operation failed"},
    {CliError::BadInputStatus, "bad arguments, an unreadable or empty list, a missing or unreadable folder, or a "
                               "journal that cannot be read or was undone"},
    {CliRunner::ProblemsFound, "the audit found a machine that is not complete"},
    {CliError::InterruptedStatus, "stopped by Ctrl-C or SIGTERM"},
};

} // namespace

const std::vector<CliCommandSpec>& CliCommandTable::Commands()
{
    return CommandSpecs;
}

const std::vector<CliGroupSpec>& CliCommandTable::Groups()
{
    return GroupSpecs;
}

const std::vector<CliOptionSpec>& CliCommandTable::Options()
{
    return OptionSpecs;
}

const std::vector<CliExitStatus>& CliCommandTable::ExitStatuses()
{
    return ExitStatusSpecs;
}

const QStringList& CliCommandTable::CommonOptions()
{
    // Taken by every command; RejectOptionsNotTaken adds these to each spec's own options and
    // implied options.
    static const QStringList common{"help", "version"};
    return common;
}

QString CliCommandTable::Dashed(const QString& name)
{
    return QStringLiteral("--") + name;
}

const CliCommandSpec* CliCommandTable::CommandOf(CliCommand command)
{
    // A linear search by the command member. The group commands have no entry in CommandSpecs, so
    // they come back as null.
    const auto found = std::ranges::find(CommandSpecs, command, &CliCommandSpec::command);
    return found == CommandSpecs.end() ? nullptr : &*found;
}

const CliGroupSpec* CliCommandTable::GroupOf(CliCommand command)
{
    // Null for every command that is not one of the group entries.
    const auto found = std::ranges::find(GroupSpecs, command, &CliGroupSpec::command);
    return found == GroupSpecs.end() ? nullptr : &*found;
}

std::optional<BatchOperation> CliCommandTable::BatchOperationOf(CliCommand command)
{
    const CliCommandSpec* spec = CommandOf(command);
    // Both a missing spec and a spec without a batch operation give nullopt.
    return spec ? spec->batch : std::nullopt;
}

const CliOptionSpec& CliCommandTable::Option(const QString& name)
{
    const auto found = std::ranges::find_if(
        OptionSpecs, [&name](const CliOptionSpec& option) { return name == QLatin1String(option.name); });
    // A name not in the table throws std::out_of_range rather than a CliError.
    if (found == OptionSpecs.end())
        throw std::out_of_range("no option --" + name.toStdString());
    return *found;
}

std::vector<const CliCommandSpec*> CliCommandTable::CommandsOf(const CliGroupSpec& group)
{
    // The trailing blank keeps a group word from matching a longer first word: "clones" does not
    // gather a command starting "clonesx".
    const QString prefix = QString::fromLatin1(group.word) + QLatin1Char(' ');
    std::vector<const CliCommandSpec*> commands;
    for (const CliCommandSpec& spec : CommandSpecs) {
        if (QString::fromLatin1(spec.words).startsWith(prefix))
            commands.push_back(&spec);
    }
    return commands;
}

QString CliCommandTable::SubCommandOf(const CliCommandSpec& command)
{
    // Everything after the first blank: "clones move" gives "move", and a one-word command gives
    // an empty text.
    return QString::fromLatin1(command.words).section(QLatin1Char(' '), 1);
}

QString CliCommandTable::ProgramDescription()
{
    return QStringLiteral("Reads a MAME machine list, matches it against a folder of archives and lists or "
                          "cleans the collection, as the Quarvel window does.");
}

QString CliCommandTable::DescriptionOf(const CliCommandSpec& command)
{
    const QString description = QString::fromLatin1(command.description);
    if (!command.batch)
        return description;
    // Every batch command gets the same logging, journal and stop sentences appended to its own
    // description.
    return description
           + QStringLiteral(" Logs as the window does, and writes a journal that quarvel-cli undo "
                            "reverses. Ctrl-C or SIGTERM stops between two archives.");
}

} // namespace quarvel
