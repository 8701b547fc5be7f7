#pragma once

#include "app/PageContext.h"
#include "fileops/CancelFlag.h"
#include "fileops/SelectionOperation.h"
#include "romlist/RomFilterInputs.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QProgressBar;
class QTableView;

namespace quarvel {

class ProgressBarSink;
class RomListModel;

// The Roms List page: the filter strip, the category check list and the virtual list of the
// machines whose archive is present, with the file operations over its selection.
class RomsListPage : public QWidget {
    Q_OBJECT

public:
    struct Services {
        PageContext page;
        // Loads a category list file, or the built-in list for an empty path; false when refused.
        std::function<bool(const QString&)> chooseCategories;
    };

    RomsListPage(Services services, QWidget* parent);
    ~RomsListPage() override;

    // The check list's first item, for machines without a listed category.
    static constexpr const char* MissingCategoryItem = "-Missing Category-";

    // Fills the category check list from the session's category names, every item checked.
    void ShowCategories();
    // The refilter: rebuilds the rows from the filter's controls. The machines selected before
    // stay selected while they are still shown; nothing else changes the selection.
    void ButtonedEdit1Change();
    // Opens the category check list's menu, which the Clones page's Button1 shares.
    void PopupCategoryMenu(const QPoint& globalPosition);

private:
    void CreateControls();
    void CreateMenus();
    void ConnectHandlers();
    void ApplyBusyRule(bool busy);
    void ConnectSession();
    RomFilterInputs FilterInputs() const;
    // The machines of RomList whose rows are selected.
    RowIndexes SelectedMachines() const;
    void SelectMachines(const RowIndexes& machines);
    void SetAllCategoriesChecked(bool checked);

    void PopupMenu1Popup(const QPoint& position);
    void SelectionFileClick(SelectionAction action);
    // Asks before a delete or move takes away archives that present machines need; true to go on.
    bool MayTakeArchivesAway(const RowIndexes& machines);
    void CountSelectionSize1Click();
    void UndoLastOperationClick();
    void LoadCategoryListClick();
    void UseBuiltInListClick();

    Services services_;
    std::unique_ptr<ProgressBarSink> progress2_;
    CancelFlag selectionCancel_;

    QWidget* panel1_ = nullptr;
    QLineEdit* buttonedEdit1_ = nullptr;
    QCheckBox* checkBox1_ = nullptr;
    QComboBox* comboBoxKind_ = nullptr;
    QComboBox* comboBoxAudit_ = nullptr;
    QLabel* label6_ = nullptr;
    QLabel* label3_ = nullptr;
    QListWidget* catsBox_ = nullptr;
    QTableView* listView1_ = nullptr;
    RomListModel* romListModel_ = nullptr;
    QProgressBar* progressBar2_ = nullptr;
    QMenu* popupMenu1_ = nullptr;
    QMenu* popupMenu2_ = nullptr;
    QAction* copySelection_ = nullptr;
    QAction* moveSelection_ = nullptr;
    QAction* deleteSelection_ = nullptr;
    QAction* countSelectionSize_ = nullptr;
};

} // namespace quarvel
