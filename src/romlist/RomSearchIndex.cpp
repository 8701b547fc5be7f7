/*
 * Builds and searches the filter's side table. Sync rebuilds the folded text only when the table's
 * texts version changes, and remaps categories when either the texts or the names changed.
 * BuildText lays each row's five fields end to end with a parting byte after each, recording where
 * rows start and fields end. NextMatchingRow finds the needle in that one text, maps each hit to
 * its row with RowAt, and keeps the hit only if WithinOneField accepts it.
 */
#include "romlist/RomSearchIndex.h"

#include <algorithm>

namespace quarvel {

namespace {

// Any byte would do: a match is accepted only when it lies within one field.
constexpr char Parting = '\n';

char LowerAsciiByte(char byte)
{
    return byte >= 'A' && byte <= 'Z' ? char(byte - 'A' + 'a') : byte;
}

void AppendFolded(std::string& text, QByteArrayView utf8)
{
    for (const char byte : utf8)
        text.push_back(LowerAsciiByte(byte));
}

} // namespace

void RomSearchIndex::Sync(const RomTable& roms, const QStringList& categoryNames)
{
    const bool namesChanged = SyncCategoryNames(categoryNames);
    const bool fieldsChanged = indexedVersion_ != roms.TextsVersion();
    if (fieldsChanged) {
        BuildText(roms);
        indexedVersion_ = roms.TextsVersion();
    }
    // Category indexes depend on both the rows and the names, so a change to either remaps every
    // row.
    if (!fieldsChanged && !namesChanged)
        return;
    categories_.resize(roms.size());
    for (std::size_t row = 0; row < roms.size(); ++row)
        categories_[row] = CategoryIndexOf(roms.Category(row));
}

void RomSearchIndex::BuildText(const RomTable& roms)
{
    text_.clear();
    rowStarts_.clear();
    partings_.clear();
    rowStarts_.reserve(roms.size() + 1);
    partings_.reserve(roms.size() * FieldCount);
    for (std::size_t row = 0; row < roms.size(); ++row) {
        rowStarts_.push_back(text_.size());
        // The order in which the filter text is looked for; the table holds every field in UTF-8.
        const QByteArrayView fields[FieldCount] = {roms.RomFileUtf8(row), roms.GameNameUtf8(row),
                                                   roms.CategoryUtf8(row), roms.YearUtf8(row),
                                                   roms.ManufacturerUtf8(row)};
        for (const QByteArrayView field : fields) {
            AppendFolded(text_, field);
            // Recorded before the parting byte is pushed, so each entry is both the end of its
            // field and the offset of the parting itself.
            partings_.push_back(text_.size());
            text_.push_back(Parting);
        }
    }
    // This closing entry lets RowAt compare against the next row's start even for the last row.
    rowStarts_.push_back(text_.size());
}

bool RomSearchIndex::SyncCategoryNames(const QStringList& categoryNames)
{
    if (categoryNames == categoryNames_)
        return false;
    categoryNames_ = categoryNames;
    indexByFoldedName_.clear();
    indexByCategory_.clear();
    for (int i = 0; i < categoryNames_.size(); ++i) {
        const QString folded = categoryNames_[i].toCaseFolded();
        // Among names that are equal ignoring case, the first one keeps the index.
        if (!indexByFoldedName_.contains(folded))
            indexByFoldedName_.insert(folded, i);
    }
    return true;
}

int RomSearchIndex::CategoryIndexOf(const QString& category)
{
    if (category.isEmpty())
        return NoCategory;
    const auto cached = indexByCategory_.constFind(category);
    if (cached != indexByCategory_.constEnd())
        return cached.value();
    const int index = indexByFoldedName_.value(category.toCaseFolded(), NoCategory);
    // Misses are cached too, as NoCategory, so each distinct category text is folded only once.
    indexByCategory_.insert(category, index);
    return index;
}

std::string RomSearchIndex::FoldedNeedle(const QString& text)
{
    std::string needle;
    AppendFolded(needle, text.toUtf8());
    return needle;
}

std::size_t RomSearchIndex::NextMatchingRow(std::size_t fromRow, std::string_view foldedNeedle) const
{
    const std::size_t rows = rowStarts_.empty() ? 0 : rowStarts_.size() - 1;
    if (fromRow >= rows)
        return rows;
    const std::string_view text(text_);
    std::size_t row = fromRow;
    // Searching on from at + 1 lets a later or overlapping hit replace one that crossed a parting.
    for (std::size_t at = text.find(foldedNeedle, rowStarts_[fromRow]); at != std::string_view::npos;
         at = text.find(foldedNeedle, at + 1)) {
        row = RowAt(at, row);
        if (WithinOneField(row, at, foldedNeedle.size()))
            return row;
    }
    return rows;
}

// Walks on from a row at or before the one sought: the hits of one refilter come in order, so
// the walk over the whole table costs one step per machine.
std::size_t RomSearchIndex::RowAt(std::size_t offset, std::size_t fromRow) const
{
    std::size_t row = fromRow;
    while (rowStarts_[row + 1] <= offset)
        ++row;
    return row;
}

bool RomSearchIndex::WithinOneField(std::size_t row, std::size_t at, std::size_t length) const
{
    const auto first = partings_.begin() + std::ptrdiff_t(row * FieldCount);
    // The first field end at or after the hit marks the hit's field. With fields "ab" and "c" the
    // partings are 2 and 4: "b\nc" at 1 ends at 4, past 2, and fails; "c" at 3 ends at 4 and fits.
    const std::size_t fieldEnd = *std::lower_bound(first, first + FieldCount, at);
    return at + length <= fieldEnd;
}

} // namespace quarvel
