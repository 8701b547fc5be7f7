/*
 * Answers prompts with no one present: messages and errors are stored, and every question gets
 * yes.
 */
#include "cli/CliPrompts.h"

namespace quarvel {

void CliPrompts::ShowMessage(const QString& text)
{
    lastMessage_ = text;
}

void CliPrompts::ShowError(const QString& text)
{
    ShowMessage(text);
}

bool CliPrompts::AskYesNo(const QString&)
{
    return true;
}

} // namespace quarvel
