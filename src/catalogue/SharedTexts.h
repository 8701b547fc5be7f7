#pragma once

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

private:
    std::vector<QString> texts_;
    QHash<QString, std::uint32_t> numbers_;
};

} // namespace quarvel
