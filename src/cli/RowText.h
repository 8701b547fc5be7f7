#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdio>

namespace quarvel {

// The texts of the command line's TSV and JSON rows, so that no row ever spans two lines or a
// field two cells.
namespace RowText {

// A TSV field: every control character (a tab, a line break) written as \xNN.
QByteArray TsvField(const QString& text);
// A JSON string's text: a tab or line break written as a blank.
QByteArray OneLine(const QString& text);
void AppendJsonString(QByteArray& out, const QString& text);
void AppendJsonStrings(QByteArray& out, const QStringList& texts);

} // namespace RowText

// Rows gathered and written in blocks, the last ones when it goes.
class RowBuffer {
public:
    explicit RowBuffer(std::FILE* stream);
    ~RowBuffer();
    RowBuffer(const RowBuffer&) = delete;
    RowBuffer& operator=(const RowBuffer&) = delete;

    QByteArray& Pending() { return pending_; }
    // Writes the rows gathered once they fill a block.
    void RowDone();

private:
    void Flush();

    std::FILE* stream_;
    QByteArray pending_;
};

} // namespace quarvel
