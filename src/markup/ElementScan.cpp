#include "markup/ElementScan.h"

#include <algorithm>
#include <cstring>
#include <future>

namespace quarvel {

namespace {

// Below this a piece is searched on one thread: starting a second costs more than it saves.
constexpr qsizetype TwoThreadBytes = 256 * 1024;

// The index within text of every occurrence of tag, each shifted by offset.
std::vector<qsizetype> Occurrences(QByteArrayView text, QByteArrayView tag, qsizetype offset)
{
    std::vector<qsizetype> found;
    const char* const begin = text.data();
    const char* at = begin;
    for (;;) {
        const auto left = std::size_t(text.size() - (at - begin));
        const void* hit = memmem(at, left, tag.data(), std::size_t(tag.size()));
        if (!hit)
            return found;
        at = static_cast<const char*>(hit);
        found.push_back(offset + (at - begin));
        ++at;
    }
}

} // namespace

ElementScan::ElementScan(QByteArrayView name)
    : entryTag_('<' + name.toByteArray() + ' ')
    , exitTag_("</" + name.toByteArray() + '>')
{
}

void ElementScan::Feed(QByteArrayView piece)
{
    // The closing tags are found on a second thread while this one finds the opening tags: each
    // search is a pass over the piece, the longest part of scanning a big list.
    const bool twoThreads = piece.size() >= TwoThreadBytes;
    std::future<std::vector<qsizetype>> pieceExits = std::async(
        twoThreads ? std::launch::async : std::launch::deferred,
        [this, piece] { return Occurrences(piece, exitTag_, fed_); });
    AddStarts(Joint(entryTag_, piece), fed_ - std::min(seam_.size(), entryTag_.size() - 1));
    AddStarts(piece, fed_);
    std::vector<qsizetype> exits = Occurrences(Joint(exitTag_, piece), exitTag_,
                                               fed_ - std::min(seam_.size(), exitTag_.size() - 1));
    const std::vector<qsizetype> inPiece = pieceExits.get();
    exits.insert(exits.end(), inPiece.begin(), inPiece.end());
    CloseNodes(exits);

    const qsizetype seamBytes = std::max(entryTag_.size(), exitTag_.size()) - 1;
    const QByteArray fedTail = seam_ + piece.last(std::min(piece.size(), seamBytes)).toByteArray();
    seam_ = fedTail.last(std::min(fedTail.size(), seamBytes));
    fed_ += piece.size();
}

QByteArray ElementScan::Joint(QByteArrayView tag, QByteArrayView piece) const
{
    // One byte fewer than the tag on each side: a tag found here begins before the piece and
    // ends in it, so no tag is found twice.
    const qsizetype side = tag.size() - 1;
    return seam_.last(std::min(seam_.size(), side)) + piece.first(std::min(piece.size(), side)).toByteArray();
}

void ElementScan::AddStarts(QByteArrayView text, qsizetype firstIndex)
{
    for (const qsizetype index : Occurrences(text, entryTag_, firstIndex)) {
        starts_.push_back(quint32(index + 1));
        ends_.push_back(0);
    }
}

void ElementScan::CloseNodes(const std::vector<qsizetype>& exitIndexes)
{
    anyExit_ = anyExit_ || !exitIndexes.empty();
    // Every node that starts before these closing tags is known by now. A closing tag before the
    // start of the first node not yet closed closes nothing, wherever the pieces end.
    for (const qsizetype exitAt : exitIndexes) {
        if (cursor_ < starts_.size() && quint32(exitAt) > starts_[cursor_])
            ends_[cursor_++] = quint32(exitAt);
    }
}

void ElementScan::Finish()
{
    if (anyExit_ || starts_.empty())
        return;
    for (std::size_t k = 0; k + 1 < starts_.size(); ++k)
        ends_[k] = starts_[k + 1] - 1;
    ends_.back() = quint32(fed_);
}

} // namespace quarvel
