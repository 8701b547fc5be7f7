#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

#include <vector>

namespace quarvel {

// Finds where every occurrence of one element lies in a text that arrives in pieces, so that a
// list of hundreds of megabytes can be scanned without being held whole. The result is the same
// whatever the pieces: a node runs from the "<" of its opening tag ("<name " with one space) to
// just before its closing tag, and the k-th closing tag that ends after node k's start closes
// node k, so nested occurrences overlap. Positions are 1-based and the text must be under 4 GiB.
class ElementScan {
public:
    explicit ElementScan(QByteArrayView name);

    // The text's next bytes, in order; a piece may end anywhere, inside a tag too.
    void Feed(QByteArrayView piece);
    // Settles the ends once the whole text is fed: where the text has no closing tag at all,
    // every node runs up to the next one, the last to the end of the text.
    void Finish();

    quint32 Nodes() const { return quint32(starts_.size()); }
    // Entry k-1: the position of node k's "<", and of the last character before its closing
    // tag; 0 where no closing tag closes it (an empty node).
    std::vector<quint32>& Starts() { return starts_; }
    std::vector<quint32>& Ends() { return ends_; }

private:
    // The seam's last bytes and the piece's first, where a tag may straddle the two.
    QByteArray Joint(QByteArrayView tag, QByteArrayView piece) const;
    void AddStarts(QByteArrayView text, qsizetype firstIndex);
    void CloseNodes(const std::vector<qsizetype>& exitIndexes);

    QByteArray entryTag_;
    QByteArray exitTag_;
    // The last bytes fed, one fewer than the longer tag: a tag may begin there that the next
    // piece ends.
    QByteArray seam_;
    qsizetype fed_ = 0;
    bool anyExit_ = false;
    std::size_t cursor_ = 0; // the first node no closing tag has closed yet
    std::vector<quint32> starts_;
    std::vector<quint32> ends_;
};

} // namespace quarvel
