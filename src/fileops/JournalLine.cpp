/*
 * Writes journal headers, entries and undone marks as compact one-line JSON objects and parses
 * such lines back. Each action has a word and, where the archive went somewhere, the key its
 * target is kept under. Writing looks these up by the enum's value and reading by the word. Parse
 * tells the kinds of line apart by their keys.
 */
#include "fileops/JournalLine.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <array>

namespace quarvel {

namespace {

struct ActionWords {
    JournalAction action;
    const char* word;
    const char* targetKey; // nullptr where the archive went nowhere
};

// Ordered as JournalAction is declared, since WordsOf indexes this array by the enum's value; a
// new action must take the same position here.
constexpr std::array<ActionWords, 4> Actions{{
    {JournalAction::Trash, "trash", "trash"},
    {JournalAction::Delete, "delete", nullptr},
    {JournalAction::Move, "move", "destination"},
    {JournalAction::Copy, "copy", "destination"},
}};

const ActionWords& WordsOf(JournalAction action)
{
    return Actions[static_cast<std::size_t>(action)];
}

QByteArray Line(const QJsonObject& object)
{
    // Compact output keeps the object on one line, and the appended break makes each written line
    // whole.
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<JournalEntry> EntryOf(const QJsonObject& object)
{
    const QString word = object.value(QStringLiteral("action")).toString();
    const auto found = std::ranges::find_if(
        Actions, [&word](const ActionWords& words) { return word == QLatin1String(words.word); });
    if (found == Actions.end())
        return std::nullopt;
    JournalEntry entry;
    entry.action = found->action;
    entry.source = object.value(QStringLiteral("source")).toString();
    if (found->targetKey)
        entry.target = object.value(QLatin1String(found->targetKey)).toString();
    // A missing or non-integer size or time reads as -1, which the completeness check rejects.
    entry.stamp.size = object.value(QStringLiteral("size")).toInteger(-1);
    entry.stamp.modifiedNs = object.value(QStringLiteral("mtime_ns")).toInteger(-1);
    entry.time = object.value(QStringLiteral("time")).toString();
    // A trash entry needs its trash path and a move or copy its destination; a delete has no
    // target key, so its target stays empty.
    const bool complete = !entry.source.isEmpty() && (found->targetKey == nullptr || !entry.target.isEmpty())
                          && entry.stamp.size >= 0 && entry.stamp.modifiedNs >= 0;
    return complete ? std::optional(entry) : std::nullopt;
}

} // namespace

QByteArray JournalLine::OfHeader(const JournalHeader& header)
{
    return Line({{QStringLiteral("operation"), header.operation},
                 {QStringLiteral("time"), header.time},
                 {QStringLiteral("source"), header.sourceFolder},
                 {QStringLiteral("destination"), header.destinationFolder}});
}

QByteArray JournalLine::OfEntry(const JournalEntry& entry)
{
    const ActionWords& words = WordsOf(entry.action);
    QJsonObject object{{QStringLiteral("action"), QLatin1String(words.word)},
                       {QStringLiteral("source"), entry.source},
                       {QStringLiteral("size"), entry.stamp.size},
                       {QStringLiteral("mtime_ns"), entry.stamp.modifiedNs},
                       {QStringLiteral("time"), entry.time}};
    if (words.targetKey)
        object.insert(QLatin1String(words.targetKey), entry.target);
    return Line(object);
}

QByteArray JournalLine::OfUndone(const QString& time)
{
    return Line({{QStringLiteral("undone"), time}});
}

std::optional<JournalLine::Read> JournalLine::Parse(const QByteArray& line)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    Read read;
    // The action key decides first, so a line with both action and operation reads as an entry; an
    // entry that fails the check makes the line unreadable rather than falling through to the
    // other kinds.
    if (object.contains(QStringLiteral("action"))) {
        read.entry = EntryOf(object);
        if (!read.entry)
            return std::nullopt;
    } else if (object.contains(QStringLiteral("operation"))) {
        read.header = JournalHeader{
            object.value(QStringLiteral("operation")).toString(), object.value(QStringLiteral("time")).toString(),
            object.value(QStringLiteral("source")).toString(), object.value(QStringLiteral("destination")).toString()};
    } else if (object.value(QStringLiteral("undone")).isString()) {
        read.undoneTime = object.value(QStringLiteral("undone")).toString();
    } else {
        // An object with none of action, operation or a string undone value is no journal line.
        return std::nullopt;
    }
    return read;
}

QString JournalLine::Now()
{
    const QDateTime now = QDateTime::currentDateTime();
    // Converting to the present offset makes the ISO text end in that offset, such as +02:00,
    // after the milliseconds.
    return now.toOffsetFromUtc(now.offsetFromUtc()).toString(Qt::ISODateWithMs);
}

} // namespace quarvel
