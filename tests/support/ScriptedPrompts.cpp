/*
 * Records every yes/no question asked and answers it from the front of the scripted deque.
 */
#include "support/ScriptedPrompts.h"

#include "support/ScriptedAnswers.h"

namespace quarvel::test {

bool ScriptedPrompts::AskYesNo(const QString& text)
{
    questions.append(text);
    return TakeFront(yesNoAnswers);
}

} // namespace quarvel::test
