#pragma once

#include "catalogue/RomTable.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <functional>

namespace quarvel {

class AuditTable;

// The rows of the Roms List: the view holds only a row count and asks for the texts of the
// rows it paints. Row i is the machine of RomList that FilteredRoms[i] names; whoever replaces
// them says so through RowsChanged, and a request beyond either table shows empty texts.
class RomListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column {
        RomColumn,
        GameColumn,
        YearColumn,
        ManufacturerColumn,
        CategoryColumn,
        SizeColumn,
        StatusColumn,
        ColumnCount
    };

    // The file names of the archives a machine of RomList needs and lacks.
    using MissingArchives = std::function<QStringList(std::size_t machine)>;

    RomListModel(const RomTable& machines, const RowIndexes& rows, QObject* parent = nullptr);

    // A row whose machine lacks an archive it needs gets a marker in its Rom column, and the
    // tooltip there names what it lacks.
    void SetMissingArchives(MissingArchives missing) { missing_ = std::move(missing); }
    // The Status column shows each machine's result in audits, empty when it has none; the
    // tooltip there names its problems.
    void SetAudits(const AuditTable* audits) { audits_ = audits; }

    void RowsChanged();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    static int ColumnWidth(int column);

private:
    QString CellText(std::size_t machine, int column, int role) const;
    QString StatusText(std::size_t machine, int role) const;

    QVariant RomColumnNeeds(std::size_t machine, int role) const;

    const RomTable& machines_;
    const RowIndexes& rows_;
    MissingArchives missing_;
    const AuditTable* audits_ = nullptr;
};

} // namespace quarvel
