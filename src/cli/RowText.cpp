/*
 * Escapes texts for the command line's rows and gathers finished rows in a RowBuffer. The buffer
 * writes its rows once they reach a block, and writes the rest when it is destroyed.
 */
#include "cli/RowText.h"

#include "text/TextFunctions.h"

namespace quarvel {

namespace {

// 65536 bytes. RowDone writes only once pending reaches this, so a block can run past it by up to
// one row.
constexpr qsizetype FlushBytes = 1 << 16;

bool BreaksRow(char c)
{
    return c == '\t' || c == '\n' || c == '\r';
}

} // namespace

QByteArray RowText::TsvField(const QString& text)
{
    return LogSafeText(text, WholeText).toUtf8();
}

QByteArray RowText::OneLine(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    // Works on the UTF-8 bytes. Every byte of a multibyte character is at least 0x80, so none can
    // match a tab or line break.
    for (char& c : bytes) {
        if (BreaksRow(c))
            c = ' ';
    }
    return bytes;
}

void RowText::AppendJsonString(QByteArray& out, const QString& text)
{
    out += '"';
    for (const char c : OneLine(text)) {
        if (c == '"' || c == '\\')
            out += '\\';
        if (static_cast<unsigned char>(c) < 0x20)
            out += "\\u00" + QByteArray::number(static_cast<unsigned char>(c), 16).rightJustified(2, '0');
        else
            out += c;
    }
    out += '"';
}

void RowText::AppendJsonStrings(QByteArray& out, const QStringList& texts)
{
    out += '[';
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (i > 0)
            out += ',';
        AppendJsonString(out, texts[i]);
    }
    out += ']';
}

RowBuffer::RowBuffer(std::FILE* stream)
    : stream_(stream)
{
}

RowBuffer::~RowBuffer()
{
    Flush();
}

void RowBuffer::RowDone()
{
    if (pending_.size() >= FlushBytes)
        Flush();
}

void RowBuffer::Flush()
{
    // A flush after each block makes the rows visible to a reader of the stream before the run
    // ends.
    std::fwrite(pending_.constData(), 1, std::size_t(pending_.size()), stream_);
    std::fflush(stream_);
    pending_.clear();
}

} // namespace quarvel
