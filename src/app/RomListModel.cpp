/*
 * Serves the Roms List table from two references it does not copy: the row indexes and the machine
 * table they point into. The data method lets through only the display, tooltip and decoration
 * roles. In the Rom column it first asks the missing-archives callback for a marker and a tooltip,
 * the Status column reads the audit table, and every other cell is the machine's own text. Headers
 * and column widths come from one static table kept in Column order.
 */
#include "app/RomListModel.h"

#include "audit/AuditTable.h"
#include "text/SizeText.h"

#include <QColor>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <climits>

namespace quarvel {

namespace {

struct ColumnInfo {
    const char* caption;
    int width;
};

// One entry per Column value in enum order, so Columns[column] is that column's caption and its
// starting width in pixels.
constexpr ColumnInfo Columns[RomListModel::ColumnCount] = {
    {"Rom", 60}, {"Game", 200}, {"Year", 50}, {"Manufacturer", 100}, {"Category", 125}, {"Size", 70}, {"Status", 80}};

// A small warm dot that reads as "look here" on the dark theme and in a light one.
QIcon NeedsMarker()
{
    // Painted once, on the first call, and the same icon is returned on every later call.
    static const QIcon marker = [] {
        QPixmap dot(10, 10);
        dot.fill(Qt::transparent);
        QPainter painter(&dot);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xff, 0x8c, 0x1a));
        painter.drawEllipse(1, 1, 8, 8);
        return QIcon(dot);
    }();
    return marker;
}

} // namespace

RomListModel::RomListModel(const RomTable& machines, const RowIndexes& rows, QObject* parent)
    : QAbstractTableModel(parent)
    , machines_(machines)
    , rows_(rows)
{
}

void RomListModel::RowsChanged()
{
    beginResetModel();
    endResetModel();
}

int RomListModel::rowCount(const QModelIndex& parent) const
{
    // Qt counts rows in int, so a longer index list shows only its first INT_MAX rows.
    return parent.isValid() ? 0 : static_cast<int>(std::min<std::size_t>(rows_.size(), INT_MAX));
}

int RomListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant RomListModel::data(const QModelIndex& index, int role) const
{
    const bool textRole = role == Qt::DisplayRole || role == Qt::ToolTipRole;
    if ((!textRole && role != Qt::DecorationRole) || !index.isValid())
        return {};
    const auto row = static_cast<std::size_t>(index.row());
    // A row beyond FilteredRoms or an index beyond RomList gives an empty text for the text roles
    // and nothing for the marker.
    if (row >= rows_.size() || rows_[row] >= machines_.size())
        return textRole ? QVariant(QString()) : QVariant();
    // When the machine lacks nothing, RomColumnNeeds gives an invalid value, so the tooltip falls
    // through to the Rom text and the decoration to nothing.
    if (index.column() == RomColumn && role != Qt::DisplayRole) {
        if (QVariant needs = RomColumnNeeds(rows_[row], role); needs.isValid())
            return needs;
    }
    if (!textRole)
        return {};
    // Long texts are cut short on their one line; the tooltip shows them whole.
    return CellText(rows_[row], index.column(), role);
}

QVariant RomListModel::RomColumnNeeds(std::size_t machine, int role) const
{
    if (!missing_)
        return {};
    const QStringList missing = missing_(machine);
    if (missing.isEmpty())
        return {};
    if (role == Qt::ToolTipRole)
        return QStringLiteral("Needs: ") + missing.join(QStringLiteral(", "));
    return NeedsMarker();
}

QString RomListModel::StatusText(std::size_t machine, int role) const
{
    const MachineAudit* audit = audits_ ? audits_->Of(machine) : nullptr;
    if (!audit)
        return {};
    // The status enum's value is the index into AuditStatusWords.
    const QString status = QString::fromLatin1(AuditStatusWords[std::size_t(audit->status)]);
    if (role != Qt::ToolTipRole || audit->problems.isEmpty())
        return status;
    return status + QStringLiteral(": ") + audit->problems.join(QStringLiteral("; "));
}

QString RomListModel::CellText(std::size_t machine, int column, int role) const
{
    const Rom& rom = machines_[machine];
    switch (column) {
    case RomColumn:
        return rom.RomFile();
    case GameColumn:
        return rom.GameName();
    case YearColumn:
        return rom.Year();
    case ManufacturerColumn:
        return rom.Manufacturer();
    case CategoryColumn:
        return rom.Category();
    case StatusColumn:
        return StatusText(machine, role);
    // Of the real columns, only SizeColumn reaches here; FormatSize turns its bytes into text.
    default:
        return FormatSize(rom.Size());
    }
}

QVariant RomListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return {};
    return QString::fromLatin1(Columns[section].caption);
}

int RomListModel::ColumnWidth(int column)
{
    // column must not be negative and must be below ColumnCount.
    return Columns[column].width;
}

} // namespace quarvel
