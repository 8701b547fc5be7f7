#pragma once

#include "catalogue/MachineKnowledge.h"

#include <QtGlobal>

#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

namespace quarvel {

class TLibXML2;

// Reads the knowledge of every node of a scanned machine list in blocks of machines, so that two
// threads can share the work without knowing beforehand how long each takes: one takes blocks
// from the front, the other from the back, until they meet. Each block is read into a knowledge
// of its own, but for the traits, which go straight to their machine's place in the caller's
// table; MachineKnowledge::Joined puts the blocks together in list order.
class MachineKnowledgeReader {
public:
    // Small enough that the thread that finishes first waits little for the other's last block,
    // large enough that each block's own copy of the names it meets costs little.
    static constexpr quint32 DefaultBlockMachines = 512;

    // The scanner must outlive the reader and keep its scan while blocks are read; traits gets
    // the traits of its nodes, one for each.
    MachineKnowledgeReader(const TLibXML2& scanner, std::span<MachineTraits> traits,
                           quint32 blockMachines = DefaultBlockMachines);

    // Each reads the first (the last) block no thread has taken yet; false when none is left.
    // Safe to call from two threads at once.
    bool ReadFromFront();
    bool ReadFromBack();

    // The knowledge of each block, in list order but for the traits; call once, after every
    // block is read.
    std::vector<MachineKnowledge> TakeBlocks() { return std::move(blocks_); }

private:
    enum class End { Front, Back };

    bool ReadFrom(End end);
    bool Take(End end, quint32& block);
    void Read(quint32 block);

    const TLibXML2& scanner_;
    const quint32 blockMachines_;
    std::vector<MachineKnowledge> blocks_;
    std::span<MachineTraits> traits_; // every node's, in list order
    // The blocks not yet taken: from the low half's number up to before the high half's.
    std::atomic<std::uint64_t> untaken_;
};

} // namespace quarvel
