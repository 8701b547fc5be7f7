#include "romlist/RomFilter.h"

#include "util/StringList.h"
#include "util/TextFunctions.h"

namespace quarvel {

void RomFilter::Refilter(const RomTable& romList, const StringList& categoryNames, const RomFilterInputs& inputs,
                         RowIndexes& rows)
{
    index_.Sync(romList, categoryNames.Lines());
    const QString foldedText = LowerAscii(inputs.Text);

    rows.clear();
    for (std::size_t row = 0; row < romList.size(); ++row) {
        const Rom& rom = romList[row];
        if ((!rom.InDisk && inputs.OnlyPresent) || (rom.IsClone && !inputs.ShowClones) || !PassesCategory(row, inputs))
            continue;
        if (foldedText.isEmpty() || index_.Contains(row, foldedText))
            rows.push_back(row);
    }
}

bool RomFilter::PassesCategory(std::size_t row, const RomFilterInputs& inputs) const
{
    const std::optional<std::size_t> category = index_.CategoryOf(row);
    if (!category)
        return inputs.ShowUncategorised;
    return *category >= inputs.ShownCategories.size() || inputs.ShownCategories[*category];
}

} // namespace quarvel
