/*
 * Every accessor forwards to the table with the stored row, so a Rom keeps no copy of its machine
 * and reads whatever the table holds for that row at the moment of the call.
 */
#include "catalogue/Rom.h"

#include "catalogue/RomTable.h"

namespace quarvel {

QString Rom::RomFile() const
{
    return table_->RomFile(row_);
}

QByteArrayView Rom::RomFileUtf8() const
{
    return table_->RomFileUtf8(row_);
}

QString Rom::GameName() const
{
    return table_->GameName(row_);
}

const QString& Rom::Category() const
{
    return table_->Category(row_);
}

const QString& Rom::Year() const
{
    return table_->Year(row_);
}

const QString& Rom::Manufacturer() const
{
    return table_->Manufacturer(row_);
}

bool Rom::IsClone() const
{
    return table_->IsClone(row_);
}

bool Rom::InDisk() const
{
    return table_->InDisk(row_);
}

std::int64_t Rom::Size() const
{
    return table_->Size(row_);
}

QString Rom::ArchiveName() const
{
    return table_->ArchiveName(row_);
}

} // namespace quarvel
