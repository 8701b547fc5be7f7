#pragma once

#include <QString>

namespace quarvel {

// The dialog layer: boxes that ask or tell the user something.
class Prompts {
public:
    virtual ~Prompts() = default;

    // A plain message box with an OK button.
    virtual void ShowMessage(const QString& text) = 0;
    // The application's standard error box for an error that left a handler.
    virtual void ShowError(const QString& text) = 0;
    // A confirmation box with Yes and No buttons; true for Yes.
    virtual bool AskYesNo(const QString& text) = 0;
};

} // namespace quarvel
