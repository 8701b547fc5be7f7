#pragma once

#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quarvel {

// One rom or disk entry of a machine as the list gives it. Its texts are spans of the names
// buffer of the MachineRoms that holds it.
struct ListedRom {
    enum Flag : std::uint8_t {
        IsDisk = 1,
        HasCrc = 2,
        HasSha1 = 4,
        NoDump = 8,
        BadDump = 16,
    };
    struct Span {
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
    };

    Span name;
    Span merge; // the name the machine it merges from gives it; empty when it is the machine's own
    Span bios; // the BIOS choice it belongs to; empty for all of them
    std::uint64_t size = 0;
    std::uint32_t crc = 0;
    std::uint8_t flags = 0;
    std::array<std::uint8_t, 20> sha1{};

    bool Has(Flag flag) const { return (flags & flag) != 0; }
    bool IsMerged() const { return merge.length != 0; }
};

// The rom and disk entries of every machine of a machine table, numbered in list order: fixed-size
// records and their names in buffers, as the real list holds hundreds of thousands of them. Each
// machine's traits say where its entries start; they end where the next machine's start. They lie
// in blocks, one per part appended, each machine's entries and each name within one block, so
// that appending a part moves its buffers instead of copying them. Name spans count through the
// names of all blocks in order.
class MachineRoms {
public:
    // Entries from first to before end.
    struct Range {
        std::uint32_t first = 0;
        std::uint32_t end = 0;
    };

    // Appends an entry to the machine whose entries were started last.
    void Add(const ListedRom& rom)
    {
        LastBlock().entries.push_back(rom);
        ++entries_;
    }
    // Keeps the name's bytes (UTF-8, entity references decoded) and gives their span; an empty
    // name gives the empty span, wherever the buffer stands, so that spans compare alike after
    // Append moves them.
    ListedRom::Span Keep(QByteArrayView listed);
    // Makes room for this many more entries and name bytes, exactly: once, before adding them.
    void Reserve(std::size_t entries, std::size_t nameBytes);
    // Gives back the room reserved beyond the entries and names held.
    void Trim();
    // Appends the entries of part after this one's, with their names, and leaves part empty;
    // part's entry numbers grow by the entries this one held.
    void Append(MachineRoms&& part);

    // Keeps the entries of the given ranges only, in that order, and gives where each now starts.
    std::vector<std::uint32_t> KeepRanges(const std::vector<Range>& ranges);
    void Clear();

    std::uint32_t Entries() const { return entries_; }
    // The entries of one machine, which lie in one block.
    std::span<const ListedRom> Of(Range range) const;
    QByteArrayView Bytes(ListedRom::Span span) const
    {
        // Most spans looked at while entries are added are in the last block.
        if (span.length == 0)
            return {};
        const Block& block = span.offset >= blocks_.back().firstByte ? blocks_.back() : BlockOf(span);
        return {block.names.data() + (span.offset - block.firstByte), qsizetype(span.length)};
    }
    QString Text(ListedRom::Span span) const { return QString::fromUtf8(Bytes(span)); }

private:
    struct Block {
        std::vector<ListedRom> entries;
        std::string names;
        std::uint32_t firstByte = 0; // the span offset of the first of its names
        std::uint32_t firstEntry = 0; // the number of its first entry
    };

    Block& LastBlock();
    const Block& BlockOf(ListedRom::Span span) const;
    const Block& BlockOfEntry(std::uint32_t entry) const;
    std::uint32_t NameBytes() const;

    std::vector<Block> blocks_;
    std::uint32_t entries_ = 0;
};

} // namespace quarvel
