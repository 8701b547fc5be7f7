/*
 * Tests RomListModel, a table model that reads a RomTable through a RowIndexes list mapping view
 * rows to machines. The test changes both after construction and the model reflects the changes,
 * so it works from the caller's objects. Row count changes only after RowsChanged is called. Rows
 * whose index points past the table show empty text. The status column reads an AuditTable given
 * through SetAudits and is empty until then.
 */
#include "app/RomListModel.h"
#include "audit/AuditTable.h"
#include "support/MachineNames.h"

#include <gtest/gtest.h>

namespace quarvel {
namespace {

TEST(RomListModel, ShowsTheRowsColumnsAndEmptyTextsPastTheTable)
{
    // Three machines built from three empty names.
    RomTable machines = test::MachinesNamed(QStringList(3));
    RowIndexes rows;
    RomListModel model(machines, rows);
    // With no row indexes the model shows no rows, even though there are three machines.
    EXPECT_EQ(model.rowCount(), 0);
    // Rows map in reverse: view row 0 is machine 2 and view row 2 is machine 0. The model reports
    // them only after RowsChanged.
    rows = {2, 1, 0};
    model.RowsChanged();
    ASSERT_EQ(model.rowCount(), 3);
    // View row 0 maps to machine 2. Once the table shrinks to one machine, that index points past
    // the end.
    const QModelIndex pastTheEnd = model.index(0, 0);
    // A shorter import replaces the machines before the view hears of it: rows past them show empty texts.
    machines.clear();
    machines.Append({QStringLiteral("pacman"), QStringLiteral("Pac-Man (Midway)"), QStringLiteral("Maze / Collect"),
                     QStringLiteral("1980"), QStringLiteral("Namco (Midway license)"), true});
    machines.SetArchive(0, 1234, QString());
    EXPECT_EQ(model.data(pastTheEnd).toString(), QString());
    ASSERT_EQ(model.columnCount(), 7);
    const QStringList captions = {"Rom", "Game", "Year", "Manufacturer", "Category", "Size"};
    const QStringList texts = {"pacman", "Pac-Man (Midway)", "1980", "Namco (Midway license)", "Maze / Collect"};
    // View row 2 maps to machine 0, the one just appended. The columns are Rom, Game, Year,
    // Manufacturer and Category, so the category text is in column 4.
    for (int column = 0; column < 5; ++column) {
        EXPECT_EQ(model.headerData(column, Qt::Horizontal).toString(), captions[column]);
        EXPECT_EQ(model.index(2, column).data().toString(), texts[column]);
    }
    EXPECT_EQ(model.headerData(5, Qt::Horizontal).toString(), QStringLiteral("Size"));
    EXPECT_EQ(model.headerData(6, Qt::Horizontal).toString(), QStringLiteral("Status"));
    // The Game column's default width is 200.
    EXPECT_EQ(RomListModel::ColumnWidth(RomListModel::GameColumn), 200);
}

// A machine the audit did not look at shows no status; one it did shows its status, and its
// problems in the tooltip.
TEST(RomListModel, StatusColumnShowsTheLastAudit)
{
    const RomTable machines = test::MachinesNamed(QStringList(3));
    const RowIndexes rows = {0, 1, 2};
    RomListModel model(machines, rows);
    AuditTable audits;
    MachineAudit bad;
    bad.row = 1;
    bad.status = AuditStatus::Bad;
    bad.problems = QStringList{QStringLiteral("bad a.bin: crc 00000000, expected 12345678")};
    MachineAudit complete;
    complete.row = 2;
    // Replace takes the audit results and the machine count. Complete keeps its default status,
    // which the tooltip below shows as complete.
    audits.Replace({bad, complete}, machines.size());
    const QModelIndex unaudited = model.index(0, RomListModel::StatusColumn);
    EXPECT_EQ(unaudited.data().toString(), QString());

    model.SetAudits(&audits);

    // Row 0 has no audit, so it stays empty even after the audit table is set.
    EXPECT_EQ(unaudited.data().toString(), QString());
    EXPECT_EQ(model.index(1, RomListModel::StatusColumn).data().toString(), QStringLiteral("bad"));
    // The tooltip is the status text, ": ", and then the problems.
    EXPECT_EQ(model.index(1, RomListModel::StatusColumn).data(Qt::ToolTipRole).toString(),
              QStringLiteral("bad: bad a.bin: crc 00000000, expected 12345678"));
    EXPECT_EQ(model.index(2, RomListModel::StatusColumn).data(Qt::ToolTipRole).toString(), QStringLiteral("complete"));
}

} // namespace
} // namespace quarvel
