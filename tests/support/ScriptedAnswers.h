#pragma once

#include <deque>
#include <optional>
#include <utility>

namespace quarvel::test {

// The next scripted answer, taken off the front; an empty script answers with a default
// value: No, or cancel.
template <typename Answer>
Answer TakeFront(std::deque<Answer>& script)
{
    Answer answer{};
    if (!script.empty()) {
        answer = std::move(script.front());
        script.pop_front();
    }
    return answer;
}

} // namespace quarvel::test
