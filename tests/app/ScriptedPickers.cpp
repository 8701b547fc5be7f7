/*
 * Each picker call appends its arguments to the matching public list, then returns TakeFront's
 * result for that picker's own answer queue; the category-list picker takes no arguments and
 * records nothing.
 */
#include "app/ScriptedPickers.h"

#include "support/ScriptedAnswers.h"

namespace quarvel::test {

std::optional<QString> ScriptedPickers::PickFolder(const QString& title, const QString& startFolder)
{
    folderTitles.append(title);
    folderStarts.append(startFolder);
    return TakeFront(folderAnswers);
}

std::optional<QString> ScriptedPickers::PickMachineListFile(const QString& currentFile)
{
    fileStarts.append(currentFile);
    return TakeFront(fileAnswers);
}

std::optional<QString> ScriptedPickers::PickCategoryListFile()
{
    return TakeFront(categoryListAnswers);
}

} // namespace quarvel::test
