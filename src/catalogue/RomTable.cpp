#include "catalogue/RomTable.h"

#include <atomic>
#include <limits>
#include <stdexcept>

namespace quarvel {

namespace {

// Shared by all tables, so no two tables ever draw the same version; atomic so that tables changed
// on several threads still draw distinct numbers.
std::atomic<std::uint64_t> lastTextsVersion{0};

} // namespace

void RomTable::Append(const RomRecord& record)
{
    const QByteArray name = record.RomFile.toUtf8();
    const QByteArray description = record.GameName.toUtf8();
    constexpr auto MostText = qsizetype(std::numeric_limits<std::uint32_t>::max());
    // The limit is reduced rather than the sizes added, so the test cannot overflow: with text_ at
    // 4,294,967,000 bytes, 300 more fail.
    if (name.size() > std::numeric_limits<std::uint16_t>::max()
        || text_.size() > MostText - name.size() - description.size())
        throw std::length_error("the machine list's texts are too large");
    Row row;
    row.textAt = std::uint32_t(text_.size());
    row.romFileBytes = std::uint16_t(name.size());
    row.isClone = record.IsClone;
    row.category = texts_.NumberOf(record.Category);
    row.year = texts_.NumberOf(record.Year);
    row.manufacturer = texts_.NumberOf(record.Manufacturer);
    // The last row's description runs to the end of text_, so text_ must not keep the texts of
    // a row that was not added.
    try {
        text_.append(name).append(description);
        rows_.push_back(row);
    } catch (...) {
        // Cuts the buffer back to where this row's texts began.
        text_.truncate(row.textAt);
        throw;
    }
    TextsChanged();
}

void RomTable::TextsChanged()
{
    textsVersion_ = ++lastTextsVersion;
}

void RomTable::clear()
{
    *this = RomTable();
    // The fresh table starts at version 0; a new number keeps it apart from what it held before.
    TextsChanged();
}

QByteArrayView RomTable::RomFileUtf8(std::size_t row) const
{
    const Row& at = rows_[row];
    return QByteArrayView(text_.constData() + at.textAt, at.romFileBytes);
}

QByteArrayView RomTable::GameNameUtf8(std::size_t row) const
{
    const std::size_t from = rows_[row].textAt + rows_[row].romFileBytes;
    // For example, textAt 10, a 4-byte name and a next row at 30 give the description bytes 14 to
    // 30; the last row runs to the buffer's end.
    const std::size_t to = row + 1 < rows_.size() ? rows_[row + 1].textAt : std::size_t(text_.size());
    return QByteArrayView(text_.constData() + from, qsizetype(to - from));
}

QString RomTable::ArchiveName(std::size_t row) const
{
    const auto found = archiveNames_.find(row);
    return found == archiveNames_.end() ? QString() : found->second;
}

void RomTable::SetCategory(std::size_t row, const QString& category)
{
    const std::uint32_t number = texts_.NumberOf(category);
    // The same number means the same text, so the version stays.
    if (rows_[row].category == number)
        return;
    rows_[row].category = number;
    TextsChanged();
}

void RomTable::SetArchive(std::size_t row, std::int64_t size, const QString& archiveName)
{
    rows_[row].inDisk = true;
    // Sizes exist only once some archive is set, and grow to cover every row at once; rows never
    // set read 0.
    if (sizes_.size() <= row)
        sizes_.resize(rows_.size());
    sizes_[row] = size;
    if (archiveName.isEmpty())
        archiveNames_.erase(row);
    else
        archiveNames_[row] = archiveName;
}

void RomTable::ClearArchive(std::size_t row)
{
    rows_[row].inDisk = false;
    // Rows added after sizes_ last grew have no entry.
    if (row < sizes_.size())
        sizes_[row] = 0;
    archiveNames_.erase(row);
}

} // namespace quarvel
