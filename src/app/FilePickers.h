#pragma once

#include <QString>

#include <optional>

namespace quarvel {

// The window's pickers for folders and files; the command line takes its paths as arguments.
class FilePickers {
public:
    virtual ~FilePickers() = default;

    // The folder picker; nothing when the user cancels.
    virtual std::optional<QString> PickFolder(const QString& title, const QString& startFolder) = 0;
    // The open dialog for a machine list or MAME executable; nothing when the user cancels.
    virtual std::optional<QString> PickMachineListFile(const QString& currentFile) = 0;
    // The open dialog for a category list (catver.ini or a sectioned list); nothing on cancel.
    virtual std::optional<QString> PickCategoryListFile() = 0;
};

} // namespace quarvel
