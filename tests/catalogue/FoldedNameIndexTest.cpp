/*
 * Tests FoldedNameIndex, which maps a hash of a name to the element number of the first name equal
 * to it apart from ASCII letter case. The index stores only hashes and numbers, so the caller
 * passes a predicate that compares a candidate element with the name. IndexedNames pairs a name
 * list with the index the way the category table does, and the tests check folding, growth past
 * the reserved size and an empty index.
 */
#include "catalogue/FoldedNameIndex.h"
#include "text/TextFunctions.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace quarvel {
namespace {

// A list and its index, filled the way the category table fills them.
class IndexedNames {
public:
    // Reserves room for the expected count; the growth test gives far too small a number on
    // purpose.
    explicit IndexedNames(qsizetype reserved) { index_.Reset(reserved); }

    void Add(const QString& name)
    {
        // The element number is taken before the append, so it is the name's position in names_.
        index_.AddFirst(FoldedNameIndex::HashOf(name), quint32(names_.size()), IsNamed(name));
        names_.append(name);
    }

    std::optional<quint32> Find(const QString& name) const
    {
        return index_.Find(FoldedNameIndex::HashOf(name), IsNamed(name));
    }

private:
    std::function<bool(quint32)> IsNamed(const QString& name) const
    {
        // Captures this, so the predicate is valid only while this object lives; it compares the
        // stored name at the element with the wanted one.
        return [this, name](quint32 element) { return SameTextAscii(names_[element], name); };
    }

    QStringList names_;
    FoldedNameIndex index_;
};

TEST(FoldedNameIndex, FindsTheFirstElementOfEachNameIgnoringAsciiLetterCaseOnly)
{
    IndexedNames list(0);
    for (const char* name : {"pacman", "PacMan", "a-b", "\xC3\x89t\xC3\xA9", "galaga"})
        list.Add(QString::fromUtf8(name));

    // "PacMan" at position 1 folds to the same name, but the first one added, position 0, is the
    // one found.
    EXPECT_EQ(list.Find(QStringLiteral("PACMAN")), 0u);
    EXPECT_EQ(list.Find(QStringLiteral("A-B")), 2u);
    EXPECT_EQ(list.Find(QStringLiteral("a_b")), std::nullopt);
    EXPECT_EQ(list.Find(QString::fromUtf8("\xC3\x89T\xC3\xA9")), 3u);
    // É folds to nothing, so only the unchanged é in the middle can match, and the É lookup
    // succeeds only because it is spelled alike.
    EXPECT_EQ(list.Find(QString::fromUtf8("\xC3\xA9t\xC3\xA9")), std::nullopt); // only A to Z fold
    EXPECT_EQ(list.Find(QStringLiteral("pacma")), std::nullopt);
    EXPECT_EQ(list.Find(QString()), std::nullopt);
}

TEST(FoldedNameIndex, KeepsEveryNameWhenItGrowsPastWhatWasReserved)
{
    // Reserves 4 and then adds 20000 base-36 names, so the index must grow many times and keep
    // every earlier entry reachable.
    IndexedNames list(4);
    constexpr int Names = 20000;
    for (int i = 0; i < Names; ++i)
        list.Add(QStringLiteral("m") + QString::number(i, 36));
    for (int i = 0; i < Names; ++i)
        ASSERT_EQ(list.Find(QStringLiteral("M") + QString::number(i, 36).toUpper()), quint32(i)) << i;
    // The number 20000 itself was never added, so its name must be missing.
    EXPECT_EQ(list.Find(QStringLiteral("m") + QString::number(Names, 36)), std::nullopt);
}

TEST(FoldedNameIndex, FindsNothingBeforeAnythingIsAdded)
{
    const FoldedNameIndex index;
    // Even a predicate that accepts any element finds nothing, so the empty index has no entries
    // to offer it.
    EXPECT_EQ(index.Find(FoldedNameIndex::HashOf(u"pacman"), [](quint32) { return true; }), std::nullopt);
}

} // namespace
} // namespace quarvel
