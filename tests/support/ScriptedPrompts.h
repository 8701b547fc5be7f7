#pragma once

#include "reporting/Prompts.h"

#include <QStringList>

#include <deque>

namespace quarvel::test {

// Answers the dialog layer from a script and records what it was shown.
class ScriptedPrompts : public Prompts {
public:
    void ShowMessage(const QString& text) override { messages.append(text); }
    void ShowError(const QString& text) override { errors.append(text); }
    bool AskYesNo(const QString& text) override;

    QStringList messages;
    QStringList errors;
    QStringList questions;

    // Scripted answers, taken front first; an empty script answers No.
    std::deque<bool> yesNoAnswers;
};

} // namespace quarvel::test
