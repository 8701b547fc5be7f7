#include "app/RomListModel.h"

#include <gtest/gtest.h>

namespace quarvel {
namespace {

TEST(RomListModel, ShowsTheRowsColumnsAndEmptyTextsPastTheTable)
{
    RomTable machines(3);
    RowIndexes rows;
    RomListModel model(machines, rows);
    EXPECT_EQ(model.rowCount(), 0);
    rows = {2, 1, 0};
    model.RowsChanged();
    ASSERT_EQ(model.rowCount(), 3);
    const QModelIndex pastTheEnd = model.index(0, 0);
    machines[0] = Rom{QStringLiteral("pacman"),
                      QStringLiteral("Pac-Man (Midway)"),
                      QStringLiteral("Maze / Collect"),
                      QStringLiteral("1980"),
                      QStringLiteral("Namco (Midway license)"),
                      true,
                      true,
                      1234,
                      QString()};
    // A shorter import resizes the machines before the view hears of it: rows past them show empty texts.
    machines.resize(1);
    EXPECT_EQ(model.data(pastTheEnd).toString(), QString());
    ASSERT_EQ(model.columnCount(), 6);
    const QStringList captions = {"Rom", "Game", "Year", "Manufacturer", "Category", "Size"};
    const QStringList texts = {"pacman", "Pac-Man (Midway)", "1980", "Namco (Midway license)", "Maze / Collect"};
    for (int column = 0; column < 5; ++column) {
        EXPECT_EQ(model.headerData(column, Qt::Horizontal).toString(), captions[column]);
        EXPECT_EQ(model.index(2, column).data().toString(), texts[column]);
    }
    EXPECT_EQ(model.headerData(5, Qt::Horizontal).toString(), QStringLiteral("Size"));
    EXPECT_EQ(RomListModel::ColumnWidth(RomListModel::GameColumn), 200);
}

} // namespace
} // namespace quarvel
