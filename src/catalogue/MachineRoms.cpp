/*
 * Keeps rom and disk entries with their names in blocks, each with its own entries and name bytes,
 * placed in one numbering across all blocks by firstEntry and firstByte. Keep adds names to the
 * last block and returns spans in that numbering; Append moves another's blocks after these and
 * shifts every span and start; KeepRanges chooses entries anew and leaves the names in place.
 * BlockOf and BlockOfEntry find a block by binary search on those starts.
 */
#include "catalogue/MachineRoms.h"

#include "catalogue/XmlEntities.h"

#include <algorithm>

namespace quarvel {

ListedRom::Span MachineRoms::Keep(QByteArrayView listed)
{
    // An empty name gets a zero-length span, which Append leaves unshifted.
    if (listed.isEmpty())
        return {};
    Block& block = LastBlock();
    const auto start = block.names.size();
    // The span's length is that of the decoded bytes, which can be shorter than the listed ones.
    if (listed.contains('&')) {
        const QByteArray decoded = DecodeXmlEntities(QString::fromUtf8(listed)).toUtf8();
        block.names.append(decoded.constData(), std::size_t(decoded.size()));
    } else {
        block.names.append(listed.data(), std::size_t(listed.size()));
    }
    // With firstByte 1000 and 40 bytes already held, keeping "abc" gives offset 1040 and length 3.
    return {block.firstByte + std::uint32_t(start), std::uint32_t(block.names.size() - start)};
}

void MachineRoms::Reserve(std::size_t entries, std::size_t nameBytes)
{
    Block& block = LastBlock();
    block.entries.reserve(block.entries.size() + entries);
    block.names.reserve(block.names.size() + nameBytes);
}

void MachineRoms::Trim()
{
    for (Block& block : blocks_) {
        block.entries.shrink_to_fit();
        block.names.shrink_to_fit();
    }
}

void MachineRoms::Append(MachineRoms&& part)
{
    // Every name of part moves up by the bytes held here, so its spans keep pointing at the same
    // text.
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
        // The part's entries are numbered after all of this one's.
        block.firstEntry += entries_;
        blocks_.push_back(std::move(block));
    }
    entries_ += part.entries_;
    part.Clear();
}

std::vector<std::uint32_t> MachineRoms::KeepRanges(const std::vector<Range>& ranges)
{
    // The names stay where they are; only the entries of each block are chosen anew.
    std::vector<std::vector<ListedRom>> kept(blocks_.size());
    std::vector<std::uint32_t> starts;
    starts.reserve(ranges.size());
    std::uint32_t entries = 0;
    for (const Range range : ranges) {
        starts.push_back(entries);
        // A machine with no entries starts where the next one does: ranges of 3, 0 and 2 entries
        // give starts 0, 3 and 3.
        if (range.first == range.end)
            continue;
        // The range's entries are taken from the block of its first entry, as Of takes them.
        const auto block = std::size_t(&BlockOfEntry(range.first) - blocks_.data());
        const std::span<const ListedRom> entriesOf = Of(range);
        kept[block].insert(kept[block].end(), entriesOf.begin(), entriesOf.end());
        entries += range.end - range.first;
    }
    std::uint32_t firstEntry = 0;
    // Each block's firstEntry is counted anew from the kept entries; a block left with none keeps
    // its names.
    for (std::size_t block = 0; block < blocks_.size(); ++block) {
        blocks_[block].entries = std::move(kept[block]);
        blocks_[block].firstEntry = firstEntry;
        firstEntry += std::uint32_t(blocks_[block].entries.size());
    }
    entries_ = entries;
    return starts;
}

void MachineRoms::Clear()
{
    blocks_.clear();
    entries_ = 0;
}

std::span<const ListedRom> MachineRoms::Of(Range range) const
{
    // An empty or reversed range gives no entries.
    if (range.first >= range.end)
        return {};
    const Block& block = BlockOfEntry(range.first);
    return std::span<const ListedRom>(block.entries).subspan(range.first - block.firstEntry, range.end - range.first);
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

const MachineRoms::Block& MachineRoms::BlockOfEntry(std::uint32_t entry) const
{
    // The last block that starts at or before the entry: a block without entries starts where
    // the next one does, and comes before it.
    const auto after = std::upper_bound(
        blocks_.begin(), blocks_.end(), entry,
        [](std::uint32_t number, const Block& block) { return number < block.firstEntry; });
    return *std::prev(after);
}

MachineRoms::Block& MachineRoms::LastBlock()
{
    // The first block is made on demand, so Keep and Reserve work on an empty store.
    if (blocks_.empty())
        blocks_.emplace_back();
    return blocks_.back();
}

std::uint32_t MachineRoms::NameBytes() const
{
    // The number the next name byte gets: the last block's start plus its bytes.
    return blocks_.empty() ? 0 : blocks_.back().firstByte + std::uint32_t(blocks_.back().names.size());
}

} // namespace quarvel
