#pragma once

#include "app/FilePickers.h"

#include <QStringList>

#include <deque>
#include <optional>

namespace quarvel::test {

// Answers the window's pickers from a script and records where they were opened.
class ScriptedPickers : public FilePickers {
public:
    std::optional<QString> PickFolder(const QString& title, const QString& startFolder) override;
    std::optional<QString> PickMachineListFile(const QString& currentFile) override;
    std::optional<QString> PickCategoryListFile() override;

    QStringList folderTitles;
    QStringList folderStarts;
    QStringList fileStarts;

    // Scripted answers, taken front first; an empty script cancels.
    std::deque<std::optional<QString>> folderAnswers;
    std::deque<std::optional<QString>> fileAnswers;
    std::deque<std::optional<QString>> categoryListAnswers;
};

} // namespace quarvel::test
