#include "catalogue/MachineKnowledge.h"

#include "catalogue/XmlEntities.h"

#include <QHash>

namespace quarvel {

std::uint32_t MachineKnowledge::NameNumber(QByteArrayView listed)
{
    const std::string_view key(listed.data(), std::size_t(listed.size()));
    const auto known = numberOfListed_.find(key);
    if (known != numberOfListed_.end())
        return known->second;
    const auto number = std::uint32_t(names_.size());
    const QString text = QString::fromUtf8(listed);
    names_.push_back(listed.contains('&') ? DecodeXmlEntities(text) : text);
    numberOfListed_.emplace(std::string(key), number);
    return number;
}

void MachineKnowledge::AddDeviceRef(MachineTraits& traits, QByteArrayView listedName)
{
    deviceRefs_.push_back(NameNumber(listedName));
    ++traits.deviceRefCount;
}

void MachineKnowledge::KeepRows(const std::vector<std::size_t>& rows)
{
    std::vector<MachineTraits> kept;
    kept.reserve(rows.size());
    for (const std::size_t row : rows)
        kept.push_back(traits_[row]);
    traits_ = std::move(kept);
    roms_.KeepRows(rows);
}

void MachineKnowledge::Clear()
{
    traits_.clear();
    roms_.Clear();
    deviceRefs_.clear();
    names_.clear();
    numberOfListed_.clear();
    rowOfName_.clear();
}

std::vector<std::uint32_t> MachineKnowledge::DeviceRefs(std::size_t row) const
{
    const MachineTraits& traits = traits_[row];
    const auto first = deviceRefs_.begin() + std::ptrdiff_t(traits.deviceRefStart);
    return {first, first + std::ptrdiff_t(traits.deviceRefCount)};
}

void MachineKnowledge::LinkRows(const RomTable& roms)
{
    QHash<QString, std::size_t> rowOfMachine;
    rowOfMachine.reserve(qsizetype(roms.size()));
    for (std::size_t row = roms.size(); row-- > 0;)
        rowOfMachine.insert(roms[row].RomFile, row);
    rowOfName_.assign(names_.size(), NoRow);
    for (std::size_t number = 0; number < names_.size(); ++number)
        rowOfName_[number] = rowOfMachine.value(names_[number], NoRow);
}

} // namespace quarvel
