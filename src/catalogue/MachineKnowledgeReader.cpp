#include "catalogue/MachineKnowledgeReader.h"

#include "catalogue/MachineTraitsReader.h"
#include "markup/TLibXML2.h"

#include <algorithm>

namespace quarvel {

namespace {

// The real list has about one rom or disk entry per 800 bytes of machine text, and blocks of
// dense sets one per 300: reserving for one per 256 spares nearly every block a reallocation,
// and each block gives back what it did not use once it is read.
constexpr qsizetype TextBytesPerEntry = 256;
constexpr std::size_t NameBytesPerEntry = 16;

std::uint64_t Untaken(quint32 front, quint32 back)
{
    return std::uint64_t(back) << 32 | front;
}

} // namespace

MachineKnowledgeReader::MachineKnowledgeReader(const TLibXML2& scanner, std::span<MachineTraits> traits,
                                               quint32 blockMachines)
    : scanner_(scanner)
    , blockMachines_(std::max<quint32>(blockMachines, 1))
    , blocks_((scanner.Nodes() + blockMachines_ - 1) / blockMachines_)
    , traits_(traits)
    , untaken_(Untaken(0, quint32(blocks_.size())))
{
}

bool MachineKnowledgeReader::ReadFromFront()
{
    return ReadFrom(End::Front);
}

bool MachineKnowledgeReader::ReadFromBack()
{
    return ReadFrom(End::Back);
}

bool MachineKnowledgeReader::ReadFrom(End end)
{
    quint32 block = 0;
    if (!Take(end, block))
        return false;
    Read(block);
    return true;
}

bool MachineKnowledgeReader::Take(End end, quint32& block)
{
    std::uint64_t untaken = untaken_.load();
    for (;;) {
        auto front = quint32(untaken);
        auto back = quint32(untaken >> 32);
        if (front == back)
            return false;
        block = end == End::Front ? front++ : --back;
        if (untaken_.compare_exchange_weak(untaken, Untaken(front, back)))
            return true;
    }
}

void MachineKnowledgeReader::Read(quint32 block)
{
    const quint32 first = block * blockMachines_ + 1;
    const quint32 last = std::min(first + blockMachines_ - 1, scanner_.Nodes());
    qsizetype textBytes = 0;
    for (quint32 node = first; node <= last; ++node)
        textBytes += scanner_.OwnTextOf(node).size();
    const auto entries = std::size_t(textBytes / TextBytesPerEntry);
    MachineKnowledge& knowledge = blocks_[block];
    knowledge.Roms().Reserve(entries, entries * NameBytesPerEntry);
    for (quint32 node = first; node <= last; ++node)
        traits_[node - 1] = MachineTraitsReader::Read(scanner_.OwnTextOf(node), knowledge);
    knowledge.Roms().Trim();
}

} // namespace quarvel
