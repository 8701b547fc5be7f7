#pragma once

#include "catalogue/RomTable.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarvel {

// The filter's side table beside RomList: every machine's five searched fields folded to ASCII
// lower case, in UTF-8, one after another in a single text; and which of the category names
// is each machine's category. Every keystroke refilters the whole table, so the folding and
// the look-up are done once per machine instead of once per keystroke, and a search is one
// sweep through one text instead of a call per machine.
//
// A text in UTF-8 holds another exactly where their UTF-16 forms do, so searching the bytes
// gives the same rows as searching the characters.
//
// The index keeps the version of the table's texts it was built from and rebuilds only when
// the table says they changed, so an import or a new category list is picked up without the
// caller having to say so.
class RomSearchIndex {
public:
    // Brings the index up to date with the machines and the category names.
    void Sync(const RomTable& roms, const QStringList& categoryNames);

    // The filter text as the index holds its fields: ASCII lower case, in UTF-8.
    static std::string FoldedNeedle(const QString& text);
    // The first row from fromRow on whose searched fields hold foldedNeedle (not empty) within
    // one field; the row count when none does.
    std::size_t NextMatchingRow(std::size_t fromRow, std::string_view foldedNeedle) const;
    // The first category name that equals the machine's category, ignoring letter case; nothing
    // when none does or the category is empty.
    std::optional<std::size_t> CategoryOf(std::size_t row) const
    {
        const int category = categories_[row];
        return category == NoCategory ? std::nullopt : std::optional<std::size_t>(std::size_t(category));
    }

private:
    static constexpr std::size_t FieldCount = 5;
    static constexpr int NoCategory = -1;

    bool SyncCategoryNames(const QStringList& categoryNames);
    void BuildText(const RomTable& roms);
    bool WithinOneField(std::size_t row, std::size_t at, std::size_t length) const;
    std::size_t RowAt(std::size_t offset, std::size_t fromRow) const;
    int CategoryIndexOf(const QString& category);

    std::optional<std::uint64_t> indexedVersion_;
    std::vector<int> categories_; // each machine's index into the category names, or NoCategory
    // Each machine's folded fields, a parting byte after each field; rowStarts_ has one more
    // entry than there are machines, the end of the text.
    std::string text_;
    std::vector<std::size_t> rowStarts_;
    std::vector<std::size_t> partings_; // FieldCount per machine, where each field ends
    QStringList categoryNames_;
    QHash<QString, int> indexByFoldedName_;
    QHash<QString, int> indexByCategory_; // each distinct category text folded and looked up once
};

} // namespace quarvel
