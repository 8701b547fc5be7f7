// Decodes arbitrary bytes as a category list file's text and builds the category table from it
// in both formats, comparing each step with a slow model that follows the rules line by line on
// plain strings: the decoding (marks, UTF-8 or else Latin-1, every line ended by CR LF), the
// catver.ini build, the sectioned build, and the first-match look-up of every machine. Any
// difference, or any read outside the text, aborts.
#include "FuzzCheck.h"
#include "catalogue/CategoryListFile.h"
#include "catalogue/CategoryTable.h"
#include "text/StringList.h"
#include "text/TextLines.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

// Every line, however it ended (CR LF, CR or LF), followed by CR LF, the last one too.
std::string LinesText(const std::string& text)
{
    // A CR LF pair counts as one ending, and a lone CR or LF counts as one ending too; each ending
    // is written as CR LF. For example, "a\rb\n\nc" becomes "a\r\nb\r\n\r\nc\r\n".
    std::string lines;
    for (size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c != '\r' && c != '\n') {
            lines += c;
            continue;
        }
        lines += "\r\n";
        if (c == '\r' && at + 1 < text.size() && text[at + 1] == '\n')
            ++at;
    }
    // A last line with no ending gets one, and an ending that is already there is not doubled.
    // Empty text stays empty, with no ending added.
    if (!lines.empty() && (lines.size() < 2 || lines.compare(lines.size() - 2, 2, "\r\n") != 0))
        lines += "\r\n";
    return lines;
}

std::string Utf8Of(const QString& text)
{
    return text.toUtf8().toStdString();
}

// Returns the bytes unchanged when the whole buffer decodes without error. The decoded text is
// used only for the error flag. Being stateless, the decoder does not hold back a sequence cut off
// at the end for a later call.
std::optional<std::string> ValidUtf8(const std::string& bytes)
{
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    if (utf8.hasError())
        return std::nullopt;
    return bytes;
}

// Searching only from position 0 makes this a prefix test that never scans the rest of the string.
bool StartsWith(const std::string& s, const char* prefix)
{
    return s.rfind(prefix, 0) == 0;
}

// The decoded text, or nothing where only its shape is checked: text marked as UTF-8 that is not
// UTF-8 reads each bad sequence as U+FFFD, by a rule the model does not repeat.
std::optional<std::string> ModelDecode(const std::string& bytes)
{
    // After a UTF-8 mark, the three mark bytes are dropped. When the rest is not valid UTF-8, the
    // result is empty, so the caller checks only the shape.
    if (StartsWith(bytes, "\xEF\xBB\xBF")) {
        const std::optional<std::string> rest = ValidUtf8(bytes.substr(3));
        return rest ? std::optional(LinesText(*rest)) : std::nullopt;
    }
    // FF FE reads the rest as little-endian UTF-16 and FE FF as big-endian. The two mark bytes are
    // dropped before decoding, and the result is re-encoded as UTF-8.
    for (const auto& [mark, encoding] :
         {std::pair("\xFF\xFE", QStringConverter::Utf16LE), std::pair("\xFE\xFF", QStringConverter::Utf16BE)}) {
        if (!StartsWith(bytes, mark))
            continue;
        QStringDecoder utf16(encoding);
        const QString text = utf16.decode(QByteArrayView(bytes.data() + 2, qsizetype(bytes.size() - 2)));
        return LinesText(Utf8Of(text));
    }
    // Without a mark, valid UTF-8 is kept as it is. Otherwise each byte is read as a Latin-1
    // character, so a lone byte E9 becomes U+00E9, written C3 A9.
    if (const std::optional<std::string> utf8 = ValidUtf8(bytes))
        return LinesText(*utf8);
    return LinesText(Utf8Of(QString::fromLatin1(bytes.data(), qsizetype(bytes.size()))));
}

// Checked even when the model gives no answer. Every CR is directly followed by LF, every LF
// directly follows a CR, non-empty text ends with CR LF, and the whole text is valid UTF-8.
void CheckLinesShape(const QByteArray& text)
{
    CHECK(text.isEmpty() || text.endsWith("\r\n"));
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\r')
            CHECK(i + 1 < text.size() && text[i + 1] == '\n');
        if (text[i] == '\n')
            CHECK(i > 0 && text[i - 1] == '\r');
    }
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    (void)utf8.decode(text);
    CHECK(!utf8.hasError());
}

// Because the text ends with CR LF, no empty line appears after the last one. For example,
// "a\r\n\r\n" gives "a" and "". The first line ends at 1, so the next one starts at 3, ends at 3,
// and then start reaches 5, the size.
std::vector<std::string> Lines(const std::string& linesText)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < linesText.size()) {
        size_t end = linesText.find("\r\n", start);
        if (end == std::string::npos)
            end = linesText.size();
        lines.push_back(linesText.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// Only these six ASCII characters are trimmed; other spaces are kept.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string Trimmed(const std::string& s)
{
    size_t begin = 0;
    size_t end = s.size();
    while (begin < end && IsBlank(s[begin]))
        ++begin;
    while (end > begin && IsBlank(s[end - 1]))
        --end;
    return s.substr(begin, end - begin);
}

// A line of "[" alone is not a header, because its last character is not "]". A line of "[]" is
// one.
bool IsHeader(const std::string& trimmed)
{
    return !trimmed.empty() && trimmed.front() == '[' && trimmed.back() == ']';
}

std::string Folded(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}

QString Text(const std::string& utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

struct Machine {
    QString name;
    QString category;
};

// Only lines under a header that folds to "[category]" count; lines before the first header are
// ignored. A line is split at its first "=" and both halves are trimmed, so "  mslug = Shoot ; x "
// gives "mslug" and "Shoot ; x". Entries with an empty side are dropped, and repeated names stay
// in order.
std::vector<Machine> ModelCatver(const std::string& linesText)
{
    std::vector<Machine> machines;
    bool inCategories = false;
    for (const std::string& line : Lines(linesText)) {
        const std::string trimmed = Trimmed(line);
        if (IsHeader(trimmed)) {
            inCategories = Folded(trimmed) == "[category]";
            continue;
        }
        if (!inCategories || StartsWith(trimmed, ";"))
            continue;
        const size_t equals = trimmed.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string name = Trimmed(trimmed.substr(0, equals));
        const std::string category = Trimmed(trimmed.substr(equals + 1));
        if (!name.empty() && !category.empty())
            machines.push_back({Text(name), Text(category)});
    }
    return machines;
}

// Lines are not trimmed. A line holding "[ROOT_FOLDER]" or "[FOLDER_SETTINGS]" is skipped and
// keeps the current category, so the names after it still go to the section before it. The
// category is the line with every bracket removed, so "[Sho]ot]" gives "Shoot". Names before the
// first header are dropped.
std::vector<Machine> ModelSections(const std::string& linesText)
{
    std::vector<Machine> machines;
    std::optional<QString> category;
    for (const std::string& line : Lines(linesText)) {
        const bool bracketed = line.find('[') != std::string::npos;
        const bool special = line.find("[ROOT_FOLDER]") != std::string::npos
                             || line.find("[FOLDER_SETTINGS]") != std::string::npos;
        if (line.empty() || (bracketed && special))
            continue;
        if (bracketed)
            category = Text(line).remove(u'[').remove(u']');
        else if (category)
            machines.push_back({Text(line), *category});
    }
    return machines;
}

// Only ASCII letters fold, and UTF-16 units are compared one by one, so names of different lengths
// never match.
bool SameNameAscii(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; };
        if (lower(x) != lower(y))
            return false;
    }
    return true;
}

// The category of the earliest matching entry wins; with no match the result is an empty string.
QString FirstCategory(const std::vector<Machine>& machines, const QString& name)
{
    for (const Machine& machine : machines)
        if (SameNameAscii(machine.name, name))
            return machine.category;
    return {};
}

// The names list keeps one spelling of each category whatever its letter case.
bool ListsEqualName(const quarvel::StringList& names, const QString& category)
{
    for (const QString& name : names.Lines())
        if (names.Compare(name, category) == 0)
            return true;
    return false;
}

void CompareTable(const quarvel::CategoryTable& table, const quarvel::StringList& names,
                  const std::vector<Machine>& machines)
{
    // The sizes are checked first, so every index below is inside GenreList.
    CHECK(table.GenreList().size() == machines.size());
    for (size_t i = 0; i < machines.size(); ++i) {
        CHECK(table.GenreList()[i].RomName == machines[i].name);
        CHECK(table.GenreList()[i].Category == machines[i].category);
        CHECK(table.FindCategory(machines[i].name) == FirstCategory(machines, machines[i].name));
        // toUpper can change non-ASCII letters, or the length, as ß becomes SS. The model then
        // finds no match and expects an empty answer, so the table must fold only ASCII letters as
        // well.
        CHECK(table.FindCategory(machines[i].name.toUpper()) == FirstCategory(machines, machines[i].name.toUpper()));
        CHECK(ListsEqualName(names, machines[i].category));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(bytes), size);
    // The decoder's output is what both builds read, and the models read the same bytes, so a
    // decoding difference cannot hide inside a build difference.
    const QByteArray text = quarvel::TextLines::Decode(QByteArray(input.data(), qsizetype(input.size())));
    CheckLinesShape(text);
    if (const std::optional<std::string> expected = ModelDecode(input))
        CHECK(text.toStdString() == *expected);

    const std::string linesText = text.toStdString();
    quarvel::CategoryTable table;
    // One names list serves both builds, so after the second build it may also hold the catver
    // categories; only presence is checked.
    quarvel::StringList names = quarvel::StringList::SortedUnique();
    const std::vector<Machine> catver = ModelCatver(linesText);
    table.BuildFromCatver(text, names);
    CompareTable(table, names, catver);
    // The same table is rebuilt. The count is compared with the sections model alone, so this
    // build must leave no entries from the catver build.
    table.BuildFromSections(text, names);
    CompareTable(table, names, ModelSections(linesText));

    // A list taken for a catver.ini has an entry of its category section on the line that decided it.
    if (quarvel::CategoryListFile::DetectFormat(text) == quarvel::CategoryListFormat::Catver)
        CHECK(!catver.empty());
    return 0;
}
