#pragma once

#include "catalogue/Rom.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <optional>
#include <vector>

namespace quarvel {

// The filter's side table beside RomList, one entry per machine: its five searched fields
// folded to ASCII lower case in one text, and which of the category names is its category. Every keystroke refilters the whole table, so the folding and the look-up
// are done once per machine instead of once per keystroke.
//
// The index keeps the texts it was built from; a sync compares them with the table and
// re-indexes only machines whose texts changed, so an import or a new category list is
// picked up without the caller having to say so. Texts compare as values: two QStrings
// that share their data compare in constant time.
class RomSearchIndex {
public:
    // Brings the index up to date with the machines and the category names.
    void Sync(const RomTable& roms, const QStringList& categoryNames);

    // True when foldedText (already ASCII lower case, not empty) occurs within one of the
    // five searched fields of the machine at row.
    bool Contains(std::size_t row, QStringView foldedText) const;
    // The first category name that equals the machine's category, ignoring letter case; nothing
    // when none does or the category is empty.
    std::optional<std::size_t> CategoryOf(std::size_t row) const
    {
        const int category = entries_[row].category;
        return category == NoCategory ? std::nullopt : std::optional<std::size_t>(std::size_t(category));
    }

private:
    static constexpr std::size_t FieldCount = 5;
    static constexpr int NoCategory = -1;

    struct Entry {
        bool indexed = false;
        std::array<QString, FieldCount> fields; // the texts indexed, to see changes by
        QString haystack;                       // folded fields, each pair parted by one character
        std::array<qsizetype, FieldCount - 1> partings{};
        int category = NoCategory;
    };

    static std::array<QString, FieldCount> SearchedFields(const Rom& rom);
    static bool IndexedFrom(const Entry& entry, const Rom& rom);
    bool SyncCategoryNames(const QStringList& categoryNames);
    void IndexFields(Entry& entry, std::array<QString, FieldCount> fields) const;
    int CategoryIndexOf(const QString& category);

    std::vector<Entry> entries_;
    QStringList categoryNames_;
    QHash<QString, int> indexByFoldedName_;
    QHash<QString, int> indexByCategory_; // each distinct category text folded and looked up once
};

} // namespace quarvel
