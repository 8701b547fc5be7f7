#include "catalogue/MachineRoms.h"

#include "catalogue/XmlEntities.h"

namespace quarvel {

void MachineRoms::BeginMachine()
{
    ranges_.push_back({std::uint32_t(roms_.size()), 0});
}

ListedRom::Span MachineRoms::Keep(QByteArrayView listed)
{
    const auto offset = std::uint32_t(names_.size());
    if (listed.contains('&')) {
        const QByteArray decoded = DecodeXmlEntities(QString::fromUtf8(listed)).toUtf8();
        names_.append(decoded.constData(), std::size_t(decoded.size()));
    } else {
        names_.append(listed.data(), std::size_t(listed.size()));
    }
    return {offset, std::uint32_t(names_.size()) - offset};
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
