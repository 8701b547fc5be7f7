#include "catalogue/MachineRoms.h"

#include "catalogue/XmlEntities.h"

#include <algorithm>

namespace quarvel {

void MachineRoms::BeginMachine()
{
    const Block& block = LastBlock();
    ranges_.push_back({std::uint32_t(blocks_.size() - 1), std::uint32_t(block.entries.size()), 0});
}

ListedRom::Span MachineRoms::Keep(QByteArrayView listed)
{
    if (listed.isEmpty())
        return {};
    Block& block = LastBlock();
    const auto start = block.names.size();
    if (listed.contains('&')) {
        const QByteArray decoded = DecodeXmlEntities(QString::fromUtf8(listed)).toUtf8();
        block.names.append(decoded.constData(), std::size_t(decoded.size()));
    } else {
        block.names.append(listed.data(), std::size_t(listed.size()));
    }
    return {block.firstByte + std::uint32_t(start), std::uint32_t(block.names.size() - start)};
}

void MachineRoms::Reserve(std::size_t machines, std::size_t entries, std::size_t nameBytes)
{
    Block& block = LastBlock();
    ranges_.reserve(ranges_.size() + machines);
    block.entries.reserve(block.entries.size() + entries);
    block.names.reserve(block.names.size() + nameBytes);
}

void MachineRoms::Trim()
{
    ranges_.shrink_to_fit();
    for (Block& block : blocks_) {
        block.entries.shrink_to_fit();
        block.names.shrink_to_fit();
    }
}

void MachineRoms::Append(MachineRoms&& part)
{
    const auto firstBlock = std::uint32_t(blocks_.size());
    const std::uint32_t firstByte = NameBytes();
    const auto moved = [firstByte](ListedRom::Span& span) {
        if (span.length != 0)
            span.offset += firstByte;
    };
    for (Block& block : part.blocks_) {
        for (ListedRom& rom : block.entries) {
            moved(rom.name);
            moved(rom.merge);
            moved(rom.bios);
        }
        block.firstByte += firstByte;
        blocks_.push_back(std::move(block));
    }
    for (const Range range : part.ranges_)
        ranges_.push_back({range.block + firstBlock, range.first, range.count});
    entries_ += part.entries_;
    part.Clear();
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
    blocks_.clear();
    ranges_.clear();
    entries_ = 0;
}

std::span<const ListedRom> MachineRoms::Of(std::size_t row) const
{
    if (row >= ranges_.size())
        return {};
    const Range range = ranges_[row];
    return std::span<const ListedRom>(blocks_[range.block].entries).subspan(range.first, range.count);
}

const MachineRoms::Block& MachineRoms::BlockOf(ListedRom::Span span) const
{
    // The last block that starts at or before the span holds it: a later one starts past it,
    // and an earlier one ends before the next one starts.
    const auto after = std::upper_bound(
        blocks_.begin(), blocks_.end(), span.offset,
        [](std::uint32_t offset, const Block& block) { return offset < block.firstByte; });
    return *std::prev(after);
}

MachineRoms::Block& MachineRoms::LastBlock()
{
    if (blocks_.empty())
        blocks_.emplace_back();
    return blocks_.back();
}

std::uint32_t MachineRoms::NameBytes() const
{
    return blocks_.empty() ? 0 : blocks_.back().firstByte + std::uint32_t(blocks_.back().names.size());
}

} // namespace quarvel
