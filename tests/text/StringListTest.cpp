/*
 * Checks StringList ordering, duplicate handling and its CR LF text form.
 */
#include "text/StringList.h"

#include <gtest/gtest.h>

namespace quarvel {
namespace {

TEST(StringList, UnsortedKeepsOrderAndDuplicates)
{
    StringList list;
    for (const char* text : {"b", "A", "a", "b"})
        list.Add(QString::fromLatin1(text));
    EXPECT_EQ(list.Lines(), QStringList({"b", "A", "a", "b"}));
}

TEST(StringList, SortedIgnoringDuplicatesKeepsTheFirstSpelling)
{
    StringList names;
    names.SetIgnoreDuplicates(true);
    names.SetSorted(true);
    for (const char* text : {"Shooter", "ball & paddle", "Maze", "Ball & Paddle", "maze / collect", "MAZE"})
        names.Add(QString::fromLatin1(text));
    // Sorting ignores case, and the later Ball & Paddle and MAZE are dropped as duplicates of
    // earlier spellings.
    EXPECT_EQ(names.Lines(), QStringList({"ball & paddle", "Maze", "maze / collect", "Shooter"}));
}

TEST(StringList, TextEndsEveryLineWithCrLf)
{
    StringList list;
    EXPECT_EQ(list.Text(), QString());
    list.Add(QStringLiteral("x"));
    // An empty line still gets its own CR LF; an empty list gives an empty text.
    list.Add(QString());
    EXPECT_EQ(list.Text(), QStringLiteral("x\r\n\r\n"));
}

} // namespace
} // namespace quarvel
