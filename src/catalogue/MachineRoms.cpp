#include "catalogue/MachineRoms.h"

#include "catalogue/XmlEntities.h"

namespace quarvel {

void MachineRoms::BeginMachine()
{
    ranges_.push_back({std::uint32_t(roms_.size()), 0});
}

ListedRom::Span MachineRoms::Keep(QByteArrayView listed)
{
    if (listed.isEmpty())
        return {};
    const auto offset = std::uint32_t(names_.size());
    if (listed.contains('&')) {
        const QByteArray decoded = DecodeXmlEntities(QString::fromUtf8(listed)).toUtf8();
        names_.append(decoded.constData(), std::size_t(decoded.size()));
    } else {
        names_.append(listed.data(), std::size_t(listed.size()));
    }
    return {offset, std::uint32_t(names_.size()) - offset};
}

void MachineRoms::Reserve(std::size_t machines, std::size_t entries, std::size_t nameBytes)
{
    ranges_.reserve(ranges_.size() + machines);
    roms_.reserve(roms_.size() + entries);
    names_.reserve(names_.size() + nameBytes);
}

void MachineRoms::Append(const MachineRoms& part)
{
    const auto firstEntry = std::uint32_t(roms_.size());
    const auto firstByte = std::uint32_t(names_.size());
    const auto moved = [firstByte](ListedRom::Span span) {
        return span.length == 0 ? span : ListedRom::Span{span.offset + firstByte, span.length};
    };
    for (ListedRom rom : part.roms_) {
        rom.name = moved(rom.name);
        rom.merge = moved(rom.merge);
        rom.bios = moved(rom.bios);
        roms_.push_back(rom);
    }
    for (const Range range : part.ranges_)
        ranges_.push_back({range.first + firstEntry, range.count});
    names_.append(part.names_);
}

void MachineRoms::KeepRows(const std::vector<std::size_t>& rows)
{
    std::vector<Range> kept;
    kept.reserve(rows.size());
    for (const std::size_t row : rows)
        kept.push_back(ranges_[row]);
    ranges_ = std::move(kept);
}

void MachineRoms::Clear()
{
    roms_.clear();
    ranges_.clear();
    names_.clear();
}

std::span<const ListedRom> MachineRoms::Of(std::size_t row) const
{
    if (row >= ranges_.size())
        return {};
    return std::span<const ListedRom>(roms_).subspan(ranges_[row].first, ranges_[row].count);
}

} // namespace quarvel
