#pragma once

#include "text/TextLines.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace quarvel {

// A machine list's text, read into memory once. A file that already is UTF-8, as the lists MAME
// writes are, is kept as read, line breaks as written: decoding hundreds of megabytes into lines
// text would cost a second copy. Any other file is decoded into lines text (see TextLines).
class ListText {
public:
    // Decodes, refuses and throws as TextLines::LoadFromFile does, keeping the earlier text when
    // it throws. A file that changes while it is read throws "Cannot open file "<path>". The list
    // changed while it was read."
    void LoadFromFile(const QString& path);

    // The file's text, without a UTF-8 byte-order mark.
    QByteArrayView Text() const { return QByteArrayView(text_).sliced(markLength_); }
    // True while the text is the file's own bytes, line breaks as written; false for lines text.
    bool LineBreaksAsWritten() const { return asWritten_; }
    void Clear();

private:
    QByteArray text_;
    qsizetype markLength_ = 0;
    bool asWritten_ = false;
};

} // namespace quarvel
