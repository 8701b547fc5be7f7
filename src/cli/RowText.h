#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdio>

namespace quarvel {

// The texts of the command line's TSV and JSON rows: a tab or line break inside a text is
// written as a blank so no row ever spans two lines or cells.
namespace RowText {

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
