/*
 * Builds the Roms List page: a filter strip, a category checklist beside the machine table, and a
 * progress bar under them. A change to any filter control, and each session signal about machines,
 * archives, audits or categories, ends in ButtonedEdit1Change. It reads FilterInputs, has the
 * session refilter, resets the model and selects again the machines that were selected. The
 * table's menu copies, moves or deletes the selected machines' files, counts their size or undoes
 * the last operation; the list's menu checks categories or picks a category list. File work runs
 * inside a BusyState scope, whose rule here disables the filter controls and both menus.
 */
#include "app/RomsListPage.h"

#include "app/BusyState.h"
#include "app/Controls.h"
#include "app/DesignSizes.h"
#include "app/FilePickers.h"
#include "app/HandlerGuard.h"
#include "app/ProgressBarSink.h"
#include "app/RomListModel.h"
#include "reporting/Prompts.h"
#include "session/Session.h"
#include "text/SizeText.h"
#include "widgets/AnchorLayout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace quarvel {

namespace {

// Pairs a kind drop-down item with its filter; FilterInputs picks by the drop-down's index, so the
// order of KindChoices is the order of the items.
struct KindChoice {
    const char* text;
    KindFilter filter;
};

// The kind drop-down's items; the first is what the list shows before any choice.
const KindChoice KindChoices[] = {{"All machines", KindFilter()},
                                  {"Games only", KindFilter({MachineKind::Game}, false)},
                                  {"Working games only", KindFilter({MachineKind::Game}, true)}};

// The same pairing for the status drop-down, also read by index in FilterInputs.
struct AuditChoice {
    const char* text;
    AuditShown shown;
};

// The status drop-down's items, after an audit from the Clones page; the first lets every machine through.
const AuditChoice AuditChoices[] = {{"Any status", AuditShown::Every},
                                    {"Only complete", AuditShown::OnlyComplete},
                                    {"Only problems", AuditShown::OnlyProblems}};

// The question before taking archives away names this many of the machines that need them.
constexpr std::size_t NeedingNamesShown = 10;

// The height of Panel1 and of the design size that its anchor layout places the strip's controls
// in.
constexpr int StripHeight = 24;

// Adds an action to the menu, gives it the object name and returns it.
QAction* MenuItem(QMenu* menu, const QString& caption, const char* objectName)
{
    return Named(menu->addAction(caption), objectName);
}

} // namespace

RomsListPage::RomsListPage(Services services, QWidget* parent)
    : QWidget(parent)
    , services_(std::move(services))
{
    setObjectName(QStringLiteral("TabSheet2"));
    // The menus connect to listView1_ and the handlers to the strip's controls, so the controls
    // come first; the busy rule touches both menus, so it registers last.
    CreateControls();
    CreateMenus();
    ConnectHandlers();
    ConnectSession();
    services_.page.busy.Register([this](bool busy) { ApplyBusyRule(busy); });
}

RomsListPage::~RomsListPage() = default;

void RomsListPage::CreateControls()
{
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    panel1_ = Named(new QWidget(this), "Panel1");
    panel1_->setFixedHeight(StripHeight);
    // Each child gets its rectangle in a strip of the page's design width and StripHeight.
    auto* strip = new AnchorLayout(panel1_, QSize(PageDesignSize.width(), StripHeight));
    buttonedEdit1_ = Named(new QLineEdit(panel1_), "ButtonedEdit1");
    buttonedEdit1_->setPlaceholderText(QStringLiteral("Filter by rom/name/year/category/manufacturer"));
    buttonedEdit1_->setClearButtonEnabled(true);
    checkBox1_ = Named(new QCheckBox(QStringLiteral("Clones"), panel1_), "CheckBox1");
    label6_ = Named(new QLabel(QStringLiteral("Categories"), panel1_), "Label6");
    label3_ = Named(new QLabel(QStringLiteral("Found:"), panel1_), "Label3");
    strip->AddWidget(buttonedEdit1_, QRect(-3, 0, 256, 21));
    strip->AddWidget(checkBox1_, QRect(259, 2, 54, 19));
    strip->AddWidget(label6_, QRect(315, 4, 80, 15));
    strip->AddWidget(label3_, QRect(556, 4, 200, 15));
    comboBoxAudit_ = Named(new QComboBox(panel1_), "ComboBoxAudit");
    // The items go in the order of AuditChoices, so that the index maps back to its AuditShown.
    for (const AuditChoice& choice : AuditChoices)
        comboBoxAudit_->addItem(QString::fromLatin1(choice.text));
    strip->AddWidget(comboBoxAudit_, QRect(400, 0, 150, 21));
    comboBoxKind_ = Named(new QComboBox(panel1_), "ComboBoxKind");
    for (const KindChoice& choice : KindChoices)
        comboBoxKind_->addItem(QString::fromLatin1(choice.text));
    // The kind drop-down sits at the right end of the design strip, anchored top and right.
    strip->AddWidget(comboBoxKind_, QRect(PageDesignSize.width() - 150, 0, 150, 21),
                     AnchorLayout::Top | AnchorLayout::Right);
    page->addWidget(panel1_);

    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    catsBox_ = Named(new QListWidget(this), "CatsBox");
    catsBox_->setFixedWidth(193);
    // Both the list and the table raise customContextMenuRequested, which ConnectHandlers handles.
    catsBox_->setContextMenuPolicy(Qt::CustomContextMenu);
    listView1_ = Named(new QTableView(this), "ListView1");
    listView1_->setSelectionBehavior(QAbstractItemView::SelectRows);
    listView1_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    listView1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    listView1_->setFrameShape(QFrame::NoFrame);
    listView1_->setShowGrid(true);
    listView1_->setWordWrap(false);
    listView1_->setTextElideMode(Qt::ElideRight);
    listView1_->setContextMenuPolicy(Qt::CustomContextMenu);
    // One text line per row at one height, so that the view never measures its rows.
    listView1_->verticalHeader()->hide();
    listView1_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The row height is the font's line height plus 4 pixels of room.
    listView1_->verticalHeader()->setDefaultSectionSize(listView1_->fontMetrics().height() + 4);
    // The model keeps references to the session's RomList and FilteredRoms, so those tables must
    // live as long as the model, which listView1_ owns.
    romListModel_ = new RomListModel(services_.page.session.RomList(), services_.page.session.FilteredRoms(),
                                     listView1_);
    const Session& session = services_.page.session;
    // The callback holds the session by reference and asks it about one machine each time a Rom
    // cell's marker or tooltip is wanted.
    romListModel_->SetMissingArchives([&session](std::size_t machine) { return session.MissingArchives(machine); });
    romListModel_->SetAudits(&session.Audits());
    listView1_->setModel(romListModel_);
    for (int column = 0; column < RomListModel::ColumnCount; ++column)
        listView1_->setColumnWidth(column, RomListModel::ColumnWidth(column));
    middle->addWidget(catsBox_);
    middle->addWidget(listView1_, 1);
    page->addLayout(middle, 1);

    progressBar2_ = Named(new QProgressBar(this), "ProgressBar2");
    progressBar2_->setFixedHeight(17);
    progressBar2_->setTextVisible(false);
    page->addWidget(progressBar2_);
    // progress2_ reports both the session's selection runs and its undo on this bar.
    progress2_ = std::make_unique<ProgressBarSink>(progressBar2_);
}

void RomsListPage::CreateMenus()
{
    popupMenu1_ = Named(new QMenu(this), "PopupMenu1");
    // Copy, move and delete take their titles from SelectionActionTitle, and PopupMenu1Popup
    // enables them only while rows are selected.
    copySelection_ = MenuItem(popupMenu1_, SelectionActionTitle(SelectionAction::Copy), "CopySelectiontofiles1");
    moveSelection_ = MenuItem(popupMenu1_, SelectionActionTitle(SelectionAction::Move), "MoveSelectiontofiles1");
    deleteSelection_ = MenuItem(popupMenu1_, SelectionActionTitle(SelectionAction::Delete), "Deleteselectionfiles1");
    QAction* selectAll1 = MenuItem(popupMenu1_, QStringLiteral("Select All"), "SelectAll1");
    countSelectionSize_ = MenuItem(popupMenu1_, QStringLiteral("Count Selection Size"), "CountSelectionSize1");
    popupMenu1_->addSeparator();
    QAction* undoLast = MenuItem(popupMenu1_, QStringLiteral("Undo last operation"), "UndoLastOperation2");
    // Select All connects straight to the view, outside the guard.
    connect(selectAll1, &QAction::triggered, listView1_, &QAbstractItemView::selectAll);

    popupMenu2_ = Named(new QMenu(this), "PopupMenu2");
    QAction* selectAll2 = MenuItem(popupMenu2_, QStringLiteral("Select All"), "SelectAll2");
    QAction* selectNone = MenuItem(popupMenu2_, QStringLiteral("Select None"), "SelectAll3");
    popupMenu2_->addSeparator();
    QAction* loadList = MenuItem(popupMenu2_, QStringLiteral("Load category list\u2026"), "LoadCategoryList1");
    QAction* builtIn = MenuItem(popupMenu2_, QStringLiteral("Use built-in list"), "UseBuiltInList1");

    const HandlerGuard& guard = services_.page.guard;
    connect(copySelection_, &QAction::triggered, this,
            guard.Guarded([this] { SelectionFileClick(SelectionAction::Copy); }));
    connect(moveSelection_, &QAction::triggered, this,
            guard.Guarded([this] { SelectionFileClick(SelectionAction::Move); }));
    connect(deleteSelection_, &QAction::triggered, this,
            guard.Guarded([this] { SelectionFileClick(SelectionAction::Delete); }));
    connect(countSelectionSize_, &QAction::triggered, this, guard.Guarded([this] { CountSelectionSize1Click(); }));
    connect(undoLast, &QAction::triggered, this, guard.Guarded([this] { UndoLastOperationClick(); }));
    connect(selectAll2, &QAction::triggered, this, guard.Guarded([this] { SetAllCategoriesChecked(true); }));
    connect(selectNone, &QAction::triggered, this, guard.Guarded([this] { SetAllCategoriesChecked(false); }));
    connect(loadList, &QAction::triggered, this, guard.Guarded([this] { LoadCategoryListClick(); }));
    connect(builtIn, &QAction::triggered, this, guard.Guarded([this] { UseBuiltInListClick(); }));
}

void RomsListPage::ConnectHandlers()
{
    const HandlerGuard& guard = services_.page.guard;
    // One refilter serves all five filter controls; a category's check box reaches it through
    // itemChanged.
    auto refilter = guard.Guarded([this] { ButtonedEdit1Change(); });
    connect(buttonedEdit1_, &QLineEdit::textChanged, this, refilter);
    connect(checkBox1_, &QAbstractButton::clicked, this, refilter);
    connect(catsBox_, &QListWidget::itemChanged, this, refilter);
    connect(comboBoxKind_, &QComboBox::currentIndexChanged, this, refilter);
    connect(comboBoxAudit_, &QComboBox::currentIndexChanged, this, refilter);
    connect(listView1_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& position) { PopupMenu1Popup(position); });
    connect(catsBox_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& position) { PopupCategoryMenu(catsBox_->viewport()->mapToGlobal(position)); });
}

void RomsListPage::ConnectSession()
{
    const Session& session = services_.page.session;
    const HandlerGuard& guard = services_.page.guard;
    // Indexes into the machines replaced mean nothing: the selection goes with them.
    connect(&session, &Session::machinesReplaced, this, guard.Guarded([this] {
        listView1_->clearSelection();
        // With the selection cleared, ButtonedEdit1Change finds no machines to select again.
        ButtonedEdit1Change();
    }));
    connect(&session, &Session::archivesChanged, this, guard.Guarded([this] { ButtonedEdit1Change(); }));
    connect(&session, &Session::auditsChanged, this, guard.Guarded([this] { ButtonedEdit1Change(); }));
    connect(&session, &Session::categoriesChanged, this, guard.Guarded([this] {
        // The list is rebuilt before the refilter, so FilterInputs reads one check for each new
        // category.
        ShowCategories();
        ButtonedEdit1Change();
    }));
}

void RomsListPage::ApplyBusyRule(bool busy)
{
    // The table is left out of the rule; only the filter controls and both menus follow the busy
    // state.
    for (QWidget* control :
         std::initializer_list<QWidget*>{buttonedEdit1_, checkBox1_, catsBox_, comboBoxKind_, comboBoxAudit_})
        control->setEnabled(!busy);
    popupMenu1_->setEnabled(!busy);
    popupMenu2_->setEnabled(!busy);
}

void RomsListPage::ShowCategories()
{
    // Filling the list checks its items one by one; the refilter waits for the whole list.
    const QSignalBlocker quiet(catsBox_);
    catsBox_->clear();
    // Item 0 is always MissingCategoryItem, ahead of the session's category names, and every item
    // starts checked; no refilter runs here, so the caller refilters afterwards.
    const QStringList texts = QStringList{QString::fromLatin1(MissingCategoryItem)}
                              + services_.page.session.CategoryNames().Lines();
    for (const QString& text : texts) {
        auto* item = new QListWidgetItem(text, catsBox_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
}

RomFilterInputs RomsListPage::FilterInputs() const
{
    RomFilterInputs inputs;
    inputs.text = buttonedEdit1_->text();
    inputs.showClones = checkBox1_->isChecked();
    // currentIndex is -1 for an empty drop-down, and max maps that to the first choice.
    inputs.kind = KindChoices[std::max(comboBoxKind_->currentIndex(), 0)].filter;
    inputs.audit = AuditChoices[std::max(comboBoxAudit_->currentIndex(), 0)].shown;
    // Item 0 is the missing category's; item k + 1 is category name k.
    const auto checked = [this](int item) { return catsBox_->item(item)->checkState() == Qt::Checked; };
    // With no items, uncategorised machines show and shownCategories stays empty. Example: items
    // missing, A and B, with B unchecked, give showUncategorised true and shownCategories {true,
    // false}.
    inputs.showUncategorised = catsBox_->count() == 0 || checked(0);
    for (int item = 1; item < catsBox_->count(); ++item)
        inputs.shownCategories.push_back(checked(item));
    return inputs;
}

void RomsListPage::ButtonedEdit1Change()
{
    // After the refilter, rows stand for other machines, so the selection is kept as RomList
    // indexes and mapped back afterwards.
    const RowIndexes selected = SelectedMachines();
    const qsizetype rows = services_.page.session.Refilter(FilterInputs());
    // The reset drops the view's selection, and SelectMachines then rebuilds it.
    romListModel_->RowsChanged();
    SelectMachines(selected);
    // Refilter's return value, the number of rows shown, is what Found counts.
    label3_->setText(QStringLiteral("Found: ") + QString::number(rows));
}

void RomsListPage::SelectMachines(const RowIndexes& machines)
{
    // Nothing was selected, and the reset has already cleared the view, so there is nothing to
    // restore.
    if (machines.empty())
        return;
    // Both lists are in RomList's order, so one walk finds every row still shown, and runs of
    // neighbouring rows become one range each.
    const RowIndexes& rows = services_.page.session.FilteredRoms();
    QItemSelection selection;
    auto wanted = machines.begin();
    int runStart = -1;
    // If a run is open, adds rows runStart to end as one full-width range, then closes the run.
    const auto closeRun = [&](int end) {
        if (runStart >= 0)
            selection.select(romListModel_->index(runStart, 0),
                             romListModel_->index(end, RomListModel::ColumnCount - 1));
        runStart = -1;
    };
    // Example: machines {2, 5, 6} and rows {1, 2, 5, 6, 9} open a run at row 1, keep it through
    // rows 2 and 3, and close it at row 4 as one range of rows 1 to 3.
    for (std::size_t row = 0; row < rows.size(); ++row) {
        // machines must be sorted ascending, as SelectedMachines gives them, because this iterator
        // only moves forward.
        while (wanted != machines.end() && *wanted < rows[row])
            ++wanted;
        const bool isWanted = wanted != machines.end() && *wanted == rows[row];
        if (isWanted && runStart < 0)
            runStart = int(row);
        else if (!isWanted)
            closeRun(int(row) - 1);
    }
    // A run still open at the last row is closed here.
    closeRun(int(rows.size()) - 1);
    // ClearAndSelect replaces whatever the view holds with the rebuilt ranges.
    listView1_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void RomsListPage::SetAllCategoriesChecked(bool checked)
{
    {
        // While signals are blocked, setting the items emits no itemChanged, so the one
        // ButtonedEdit1Change after the block refilters only once.
        const QSignalBlocker quiet(catsBox_);
        for (int i = 0; i < catsBox_->count(); ++i)
            catsBox_->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
    ButtonedEdit1Change();
}

void RomsListPage::PopupCategoryMenu(const QPoint& globalPosition)
{
    popupMenu2_->popup(globalPosition);
}

RowIndexes RomsListPage::SelectedMachines() const
{
    const RowIndexes& rows = services_.page.session.FilteredRoms();
    RowIndexes machines;
    // selectedRows lists the rows whose every column is selected, which under row selection is
    // each selected row; a row beyond FilteredRoms is skipped.
    for (const QModelIndex& index : listView1_->selectionModel()->selectedRows()) {
        if (std::size_t(index.row()) < rows.size())
            machines.push_back(rows[std::size_t(index.row())]);
    }
    // Sorted ascending, as the single walk in SelectMachines requires.
    std::sort(machines.begin(), machines.end());
    return machines;
}

void RomsListPage::PopupMenu1Popup(const QPoint& position)
{
    // Only the three file actions depend on a selection; Count Selection Size and Undo stay
    // enabled.
    const bool anySelected = listView1_->selectionModel()->hasSelection();
    for (QAction* item : {copySelection_, moveSelection_, deleteSelection_})
        item->setEnabled(anySelected);
    popupMenu1_->popup(listView1_->viewport()->mapToGlobal(position));
}

void RomsListPage::SelectionFileClick(SelectionAction action)
{
    QString destination;
    // Delete needs no destination; for Copy and Move, a cancelled picker ends the handler with
    // nothing done.
    if (action != SelectionAction::Delete) {
        const std::optional<QString> chosen = services_.page.pickers.PickFolder(
            QStringLiteral("Select Destination Folder"), services_.page.session.Settings().OutFolder);
        if (!chosen)
            return;
        destination = *chosen;
    }
    const RowIndexes machines = SelectedMachines();
    // Copy leaves the archives in place, so only Move and Delete ask about machines that need
    // them.
    if (action != SelectionAction::Copy && !MayTakeArchivesAway(machines))
        return;
    // The busy state covers the whole run.
    const BusyState::Scope busy(services_.page.busy);
    // selectionCancel_ is the same flag that undo uses.
    services_.page.session.RunSelection(action, machines, destination, *progress2_, selectionCancel_);
}

bool RomsListPage::MayTakeArchivesAway(const RowIndexes& machines)
{
    const Session& session = services_.page.session;
    const RowIndexes needing = session.MachinesNeeding(machines);
    // When no machine needs the chosen archives, the action goes on without a question.
    if (needing.empty())
        return true;
    QStringList names;
    // Names at most NeedingNamesShown machines and marks the rest with an ellipsis. Example: 12
    // machines needing the archives give 10 names, then an ellipsis, after "12 present machines
    // need".
    for (std::size_t i = 0; i < needing.size() && i < NeedingNamesShown; ++i)
        names.append(session.RomList()[needing[i]].RomFile());
    if (needing.size() > NeedingNamesShown)
        names.append(QStringLiteral("\u2026"));
    const QString count = needing.size() == 1 ? QStringLiteral("1 present machine needs")
                                              : QStringLiteral("%1 present machines need").arg(needing.size());
    // A No from the user cancels the action and leaves the files as they are.
    return services_.page.prompts.AskYesNo(
        QStringLiteral("%1 the archives you chose: %2  Go on?").arg(count, names.join(QStringLiteral(", "))));
}

void RomsListPage::UndoLastOperationClick()
{
    // Undo runs under the same busy scope and cancel flag as the selection actions.
    const BusyState::Scope busy(services_.page.busy);
    services_.page.session.UndoLastOperation(*progress2_, selectionCancel_);
}

void RomsListPage::CountSelectionSize1Click()
{
    // Only the total in bytes is shown, formatted by FormatSize.
    const SelectionSize size = services_.page.session.SizeOf(SelectedMachines());
    services_.page.prompts.ShowMessage(FormatSize(size.totalBytes));
}

void RomsListPage::LoadCategoryListClick()
{
    const std::optional<QString> chosen = services_.page.pickers.PickCategoryListFile();
    // A cancelled picker leaves the categories as they are; a chosen file goes to the
    // chooseCategories callback.
    if (chosen)
        services_.chooseCategories(*chosen);
}

void RomsListPage::UseBuiltInListClick()
{
    services_.chooseCategories(QString());
}

} // namespace quarvel
