#pragma once

#include "catalogue/Rom.h"
#include "catalogue/RomRecord.h"
#include "catalogue/SharedTexts.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <unordered_map>
#include <vector>

namespace quarvel {

// Every machine of the imported list, in list order, held compactly: a list of a million tiny
// machines must fit beside its own text. Names and descriptions sit one after the other in one
// UTF-8 buffer, the texts that machines share are numbers into SharedTexts, and the rare archive
// spelled otherwise than its machine is kept aside. Archive sizes are kept only once some machine
// has an archive, so an import never holds them.
class RomTable {
public:
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Rom;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = Rom;

        const_iterator(const RomTable& table, std::size_t row)
            : table_(&table)
            , row_(row)
        {
        }
        Rom operator*() const { return Rom(*table_, row_); }
        const_iterator& operator++()
        {
            ++row_;
            return *this;
        }
        bool operator==(const const_iterator& other) const { return row_ == other.row_; }

    private:
        const RomTable* table_;
        std::size_t row_;
    };

    std::size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    Rom operator[](std::size_t row) const { return Rom(*this, row); }
    const_iterator begin() const { return const_iterator(*this, 0); }
    const_iterator end() const { return const_iterator(*this, rows_.size()); }

    void reserve(std::size_t machines) { rows_.reserve(machines); }
    // Adds a machine with no archive. Throws std::length_error for a name of 64 KiB or more, or
    // once the names and descriptions of all machines would pass 4 GiB.
    void Append(const RomRecord& record);
    void clear();

    QString RomFile(std::size_t row) const { return QString::fromUtf8(RomFileUtf8(row)); }
    QByteArrayView RomFileUtf8(std::size_t row) const;
    QString GameName(std::size_t row) const { return QString::fromUtf8(GameNameUtf8(row)); }
    QByteArrayView GameNameUtf8(std::size_t row) const;
    const QString& Category(std::size_t row) const { return texts_.Text(rows_[row].category); }
    const QString& Year(std::size_t row) const { return texts_.Text(rows_[row].year); }
    const QString& Manufacturer(std::size_t row) const { return texts_.Text(rows_[row].manufacturer); }
    QByteArrayView CategoryUtf8(std::size_t row) const { return texts_.Utf8(rows_[row].category); }
    QByteArrayView YearUtf8(std::size_t row) const { return texts_.Utf8(rows_[row].year); }
    QByteArrayView ManufacturerUtf8(std::size_t row) const { return texts_.Utf8(rows_[row].manufacturer); }
    bool IsClone(std::size_t row) const { return rows_[row].isClone; }
    bool InDisk(std::size_t row) const { return rows_[row].inDisk; }
    std::int64_t Size(std::size_t row) const { return row < sizes_.size() ? sizes_[row] : 0; }
    QString ArchiveName(std::size_t row) const;
    // Changes whenever a machine is added or a text of one changes, and differs between any two
    // tables that were filled apart: whoever keeps something built from the texts compares it.
    std::uint64_t TextsVersion() const { return textsVersion_; }

    void SetCategory(std::size_t row, const QString& category);
    // The machine's archive is in the source folder, size bytes long; archiveName is its file
    // name where the folder spells it otherwise than the machine's name, else empty.
    void SetArchive(std::size_t row, std::int64_t size, const QString& archiveName);
    void ClearArchive(std::size_t row);

private:
    // The description runs from the end of the name to where the next row's texts start.
    struct Row {
        std::uint32_t textAt = 0; // the name, then the description, in text_
        std::uint16_t romFileBytes = 0;
        bool isClone = false;
        bool inDisk = false;
        std::uint32_t category = 0;
        std::uint32_t year = 0;
        std::uint32_t manufacturer = 0;
    };
    // A list of a million machines holds a million rows while it is imported: each byte more in a
    // row is a megabyte more at the peak, which must stay within twice the list's file size.
    static_assert(sizeof(Row) <= 20);

    void TextsChanged();

    std::vector<Row> rows_;
    // One a row once any machine has an archive, else empty; rows added since read 0.
    std::vector<std::int64_t> sizes_;
    std::uint64_t textsVersion_ = 0;
    QByteArray text_;
    SharedTexts texts_;
    std::unordered_map<std::size_t, QString> archiveNames_;
};

// Indexes of machines of a RomTable.
using RowIndexes = std::vector<std::size_t>;

} // namespace quarvel
