/*
 * Indexes a folder's archive names in two hash tables so that Find needs at most two look-ups. One
 * table is keyed by folded name and holds the first listed entry and the entry spelled in folded
 * form; the other is keyed by each exact spelling that differs from its folded form.
 */
#include "romfolder/ArchiveNameIndex.h"

namespace quarvel {

ArchiveNameIndex::ArchiveNameIndex(const std::vector<QString>& names)
{
    entriesByFoldedName_.reserve(qsizetype(names.size()));
    for (std::size_t i = 0; i < names.size(); ++i) {
        const QString& name = names[i];
        const QString folded = name.toCaseFolded();
        auto entries = entriesByFoldedName_.find(folded);
        if (entries == entriesByFoldedName_.end())
            entries = entriesByFoldedName_.insert(folded, FoldedEntries{i, std::nullopt});
        // For the names "Pac" and then "pac", the folded key "pac" keeps firstListed 0 and gets
        // spelledFolded 1, while "Pac" maps to 0 in the second table.
        if (folded == name)
            entries->spelledFolded = i;
        else
            entryByOtherSpelling_.insert(name, i);
    }
}

std::optional<ArchiveNameIndex::Found> ArchiveNameIndex::Find(const QString& name) const
{
    const QString folded = name.toCaseFolded();
    const bool spelledFolded = folded == name;
    if (!spelledFolded) {
        const auto exact = entryByOtherSpelling_.constFind(name);
        if (exact != entryByOtherSpelling_.constEnd())
            return Found{*exact, true};
    }
    const auto found = entriesByFoldedName_.constFind(folded);
    if (found == entriesByFoldedName_.constEnd())
        return std::nullopt;
    if (spelledFolded && found->spelledFolded)
        return Found{*found->spelledFolded, true};
    return Found{found->firstListed, false};
}

} // namespace quarvel
