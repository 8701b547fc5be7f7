#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace quarvel {

// Tells whether a text that arrives in pieces is UTF-8, a character cut between two pieces
// included, without joining the pieces.
class Utf8PieceCheck {
public:
    void Feed(QByteArrayView piece);
    // Whether every byte fed so far is UTF-8, a character the last piece leaves unfinished aside.
    bool Valid() const { return valid_; }
    // Whether every byte fed so far is UTF-8 and no character is left unfinished.
    bool Complete() const { return valid_ && unfinished_.isEmpty(); }

private:
    // Completes the character the last piece left unfinished; gives the bytes of piece it took.
    qsizetype Finish(QByteArrayView piece);

    bool valid_ = true;
    QByteArray unfinished_; // the first bytes of a character the next piece ends
};

} // namespace quarvel
