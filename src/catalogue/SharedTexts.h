#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <cstdint>
#include <vector>

namespace quarvel {

// Texts that many machines share (years, makers, categories), each held once and named by a
// number, so that a table of a million machines holds four bytes per text instead of a string.
class SharedTexts {
public:
    SharedTexts();

    // The number of text; equal texts get the same number, and the empty text is number 0.
    std::uint32_t NumberOf(const QString& text);
    const QString& Text(std::uint32_t number) const { return texts_[number]; }
    // The same text in UTF-8, made once for whoever reads the texts of every machine as bytes.
    QByteArrayView Utf8(std::uint32_t number) const { return utf8_[number]; }

private:
    std::vector<QString> texts_;
    std::vector<QByteArray> utf8_;
    QHash<QString, std::uint32_t> numbers_;
};

} // namespace quarvel
