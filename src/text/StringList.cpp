/*
 * Keeps strings either in the order they were added or sorted by the system locale's
 * case-insensitive collation. While sorted, Add finds each position by binary search and may drop
 * lines that collate equal. Text joins the lines with CR LF after each one, the last included.
 */
#include "text/StringList.h"

#include <QLocale>

#include <algorithm>

namespace quarvel {

StringList::StringList()
    : collator_(QLocale::system())
{
    collator_.setCaseSensitivity(Qt::CaseInsensitive);
}

StringList StringList::SortedUnique()
{
    StringList list;
    list.SetIgnoreDuplicates(true);
    list.SetSorted(true);
    return list;
}

void StringList::SetSorted(bool sorted)
{
    // Lines are sorted only when sorting is switched on. Stable sorting keeps lines that collate
    // equal in their earlier order.
    if (sorted && !sorted_)
        SortLines();
    sorted_ = sorted;
}

void StringList::SortLines()
{
    std::stable_sort(lines_.begin(), lines_.end(),
                     [this](const QString& a, const QString& b) { return Compare(a, b) < 0; });
}

int StringList::Compare(const QString& a, const QString& b) const
{
    return collator_.compare(a, b);
}

// Gives the first position whose line does not collate before text. For example, with "a", "b",
// "c" and the text "B", "b" compares equal, so equalFound is set, and the search ends at 1.
qsizetype StringList::SortedInsertPosition(const QString& text, bool& equalFound) const
{
    qsizetype low = 0;
    qsizetype high = lines_.size();
    equalFound = false;
    while (low < high) {
        const qsizetype mid = low + (high - low) / 2;
        const int order = Compare(lines_[mid], text);
        if (order < 0) {
            low = mid + 1;
        } else {
            if (order == 0)
                equalFound = true;
            high = mid;
        }
    }
    return low;
}

qsizetype StringList::Add(const QString& text)
{
    // Unsorted lists append every text, so ignoreDuplicates_ has effect only while sorted.
    if (!sorted_) {
        lines_.append(text);
        return lines_.size() - 1;
    }
    bool equalFound = false;
    const qsizetype at = SortedInsertPosition(text, equalFound);
    // A refused duplicate leaves the list unchanged and gives -1. Otherwise a new line goes before
    // the lines it collates equal to.
    if (equalFound && ignoreDuplicates_)
        return -1;
    lines_.insert(at, text);
    return at;
}

QString StringList::Text() const
{
    QString text;
    for (const QString& line : lines_) {
        text += line;
        text += QStringLiteral("\r\n");
    }
    return text;
}

} // namespace quarvel
