/*
 * Interns texts into two parallel vectors, each text and its UTF-8 at the same index, found again
 * through a hash from text to index. Slot 0, filled with an empty text by the constructor, is what
 * every empty text maps to.
 */
#include "catalogue/SharedTexts.h"

namespace quarvel {

SharedTexts::SharedTexts()
    : texts_(1)
    , utf8_(1)
{
}

std::uint32_t SharedTexts::NumberOf(const QString& text)
{
    if (text.isEmpty())
        return 0;
    const auto found = numbers_.constFind(text);
    if (found != numbers_.cend())
        return *found;
    const auto number = std::uint32_t(texts_.size());
    texts_.push_back(text);
    utf8_.push_back(text.toUtf8());
    numbers_.insert(text, number);
    return number;
}

} // namespace quarvel
