#pragma once

#include <QByteArrayView>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace quarvel {

class RomTable;

// One machine of the imported list, read from its table: a view that stays valid while the
// table keeps its rows.
class Rom {
public:
    Rom(const RomTable& table, std::size_t row)
        : table_(&table)
        , row_(row)
    {
    }

    QString RomFile() const; // short name, also the base name of its archive
    QByteArrayView RomFileUtf8() const;
    QString GameName() const; // description
    const QString& Category() const;
    const QString& Year() const;
    const QString& Manufacturer() const;
    bool IsClone() const;
    bool InDisk() const; // its archive is in the source folder
    std::int64_t Size() const; // archive size, meaningful only while InDisk is set
    // The archive's file name where the source folder spells it otherwise than RomFile.
    QString ArchiveName() const;

private:
    const RomTable* table_;
    std::size_t row_;
};

} // namespace quarvel
