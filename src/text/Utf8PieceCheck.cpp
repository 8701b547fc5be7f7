#include "text/Utf8PieceCheck.h"

#include <algorithm>

namespace quarvel {

namespace {

bool IsContinuation(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The bytes of the character that begins with lead; 1 for a byte no character begins with,
// which the check then refuses.
qsizetype CharacterBytes(char lead)
{
    const auto byte = static_cast<unsigned char>(lead);
    if ((byte & 0xE0) == 0xC0)
        return 2;
    if ((byte & 0xF0) == 0xE0)
        return 3;
    if ((byte & 0xF8) == 0xF0)
        return 4;
    return 1;
}

// The length of text without the first bytes of a character it ends in the middle of.
qsizetype FinishedLength(QByteArrayView text)
{
    for (qsizetype back = 1; back <= std::min<qsizetype>(3, text.size()); ++back) {
        const qsizetype at = text.size() - back;
        if (!IsContinuation(text[at]))
            return CharacterBytes(text[at]) > back ? at : text.size();
    }
    return text.size();
}

} // namespace

void Utf8PieceCheck::Feed(QByteArrayView piece)
{
    if (!valid_)
        return;
    const QByteArrayView rest = piece.sliced(Finish(piece));
    const qsizetype finished = FinishedLength(rest);
    valid_ = valid_ && rest.first(finished).isValidUtf8();
    unfinished_ += rest.sliced(finished);
}

qsizetype Utf8PieceCheck::Finish(QByteArrayView piece)
{
    if (unfinished_.isEmpty())
        return 0;
    const qsizetype taken = std::min(CharacterBytes(unfinished_[0]) - unfinished_.size(), piece.size());
    unfinished_ += piece.first(taken);
    if (unfinished_.size() == CharacterBytes(unfinished_[0])) {
        valid_ = QByteArrayView(unfinished_).isValidUtf8();
        unfinished_.clear();
    }
    return taken;
}

} // namespace quarvel
