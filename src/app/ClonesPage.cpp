/*
 * Shows the page that picks the source and output folders, starts batch file operations and
 * archive audits, and holds the log and the version check. The controls are placed once on an
 * anchored layout, and the page then reflects the Session. Settings are copied into the fields,
 * and edits, ticks and picks are written back to the session. A shared busy state enables and
 * disables the controls, except that Go and Audit stay clickable during their own run and act as
 * Cancel. Clicks go through the handler guard.
 */
#include "app/ClonesPage.h"

#include "app/BusyState.h"
#include "app/Controls.h"
#include "app/DesignSizes.h"
#include "app/FilePickers.h"
#include "app/HandlerGuard.h"
#include "app/TMain.h"
#include "files/Paths.h"
#include "reporting/Prompts.h"
#include "session/Session.h"
#include "text/SizeText.h"
#include "widgets/AnchorLayout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>

namespace quarvel {

namespace {

// Go and Audit trade captions with Cancel while their run is going on.
const QString GoCaption = QStringLiteral("Go");
const QString AuditCaption = QStringLiteral("Audit");
const QString CancelCaption = QStringLiteral("Cancel");

// The figures of the command line's dry run, in one question.
QString BatchQuestion(BatchOperation operation, const BatchForecast& forecast, const SessionSettings& settings)
{
    QString where = QStringLiteral("to ") + settings.OutFolder;
    const BatchOperationInfo& info = BatchOperationInfo::Of(operation);
    if (info.Deletes())
        where = settings.DeletePermanently ? QStringLiteral("deleted permanently") : QStringLiteral("to the trash");
    QString text = QStringLiteral("%1: %2 archives, %3, %4.")
                       .arg(info.Title(), QString::number(forecast.archives), FormatSize(forecast.bytes), where);
    if (forecast.wouldFail > 0)
        text +=
            QStringLiteral(" %1 more would fail: the output folder has files of their names.").arg(forecast.wouldFail);
    return text + QStringLiteral("  Go on?");
}

} // namespace

// The log and the progress bar come from outside and become children of this page. The settings
// are shown before any handler is connected, so filling Edit2 does not send its text back to the
// session through textChanged.
ClonesPage::ClonesPage(Services services, QPlainTextEdit* memo1, QProgressBar* progressBar1, QWidget* parent)
    : QWidget(parent)
    , services_(std::move(services))
    , memo1_(memo1)
    , progressBar1_(progressBar1)
{
    setObjectName(QStringLiteral("TabSheet1"));
    CreateControls();
    // The session's defaults hold until a stored document replaces them.
    ShowSettings();
    ConnectHandlers();
    services_.page.busy.Register([this](bool busy) { ApplyBusyRule(busy); });
}

void ClonesPage::CreateControls()
{
    // Rectangles are in design coordinates. Controls anchored left and right widen with the page,
    // the log grows every way, and the bottom row stays at the bottom right.
    auto* page = new AnchorLayout(this, PageDesignSize);
    constexpr int LeftTopRight = AnchorLayout::Left | AnchorLayout::Top | AnchorLayout::Right;
    constexpr int AllSides = LeftTopRight | AnchorLayout::Bottom;
    constexpr int BottomRight = AnchorLayout::Right | AnchorLayout::Bottom;

    pngSpeedButton1_ = MakeButton(QStringLiteral("Source roms folder"), "PngSpeedButton1", this);
    edit1_ = Named(new QLineEdit(this), "Edit1");
    edit1_->setReadOnly(true);
    pngSpeedButton2_ = MakeButton(QStringLiteral("Output folder"), "PngSpeedButton2", this);
    edit2_ = Named(new QLineEdit(this), "Edit2");
    label1_ = Named(new QLabel(QStringLiteral("File operations"), this), "Label1");
    comboBox1_ = MakeDropDown({}, "ComboBox1", this);
    // Each item carries its operation as an int, and RunBatch reads it back.
    for (const BatchOperationInfo& info : BatchOperationTable)
        comboBox1_->addItem(info.Title(), int(info.operation));
    comboBox1_->setCurrentIndex(0);
    buttonGoFile_ = MakeButton(GoCaption, "ButtonGoFile", this);
    label2_ = Named(new QLabel(QStringLiteral("XML operations (tbd)"), this), "Label2");
    comboBox2_ = MakeDropDown({QStringLiteral("Remove clone entries")}, "ComboBox2", this);
    button3_ = MakeButton(QStringLiteral("Go"), "Button3", this);
    checkBoxAskFirst_ = Named(new QCheckBox(QStringLiteral("Ask before Go"), this), "CheckBoxAskFirst");
    checkBoxPermanent_ = Named(new QCheckBox(QStringLiteral("Delete permanently"), this), "CheckBoxPermanent");
    buttonAudit_ = MakeButton(AuditCaption, "ButtonAudit", this);
    buttonAudit_->setToolTip(QStringLiteral("Check what is inside the archives of the present machines"));
    checkBoxFullAudit_ = Named(new QCheckBox(QStringLiteral("Full"), this), "CheckBoxFullAudit");
    checkBoxFullAudit_->setToolTip(QStringLiteral("Also decompress every file and check its CRC-32 and SHA-1"));
    memo1_->setParent(this);
    // The log is read, selected and copied, never typed into; Tab leaves it as it leaves any control.
    memo1_->setReadOnly(true);
    memo1_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    memo1_->setTabChangesFocus(true);
    memo1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo1_->setPlainText(QStringLiteral("Log. Use Roms List page to filter roms and copy/move selections."));
    // A custom menu lets Memo1ContextMenu add the undo action to the standard one.
    memo1_->setContextMenuPolicy(Qt::CustomContextMenu);
    undoLastOperation_ = Named(new QAction(QStringLiteral("Undo last operation"), this), "UndoLastOperation1");
    progressBar1_->setParent(this);
    progressBar1_->setRange(0, 100);
    progressBar1_->setValue(0);
    progressBar1_->setTextVisible(false);
    button1_ = MakeButton(QStringLiteral("Check Version"), "Button1", this);
    label4_ = Named(new QLabel(QString::fromLatin1(TMain::WebAddress), this), "Label4");
    label4_->setStyleSheet(QStringLiteral("color: #6f8cff; text-decoration: underline; font-size: 7pt;"));
    label4_->setCursor(Qt::PointingHandCursor);
    // The address label is plain text; the event filter turns its mouse release into a click.
    label4_->installEventFilter(this);

    page->AddWidget(pngSpeedButton1_, QRect(3, 2, 112, 22));
    page->AddWidget(edit1_, QRect(121, 3, 753, 21), LeftTopRight);
    page->AddWidget(pngSpeedButton2_, QRect(3, 30, 112, 22));
    page->AddWidget(edit2_, QRect(121, 30, 753, 21), LeftTopRight);
    page->AddWidget(label1_, QRect(3, 58, 120, 15));
    page->AddWidget(comboBox1_, QRect(3, 77, 145, 21));
    page->AddWidget(buttonGoFile_, QRect(149, 75, 75, 25));
    page->AddWidget(label2_, QRect(236, 58, 140, 15));
    page->AddWidget(comboBox2_, QRect(236, 77, 145, 21));
    page->AddWidget(button3_, QRect(382, 75, 75, 25));
    page->AddWidget(checkBoxAskFirst_, QRect(469, 79, 100, 17));
    page->AddWidget(checkBoxPermanent_, QRect(575, 79, 130, 17));
    page->AddWidget(buttonAudit_, QRect(712, 75, 75, 25));
    page->AddWidget(checkBoxFullAudit_, QRect(793, 79, 60, 17));
    page->AddWidget(memo1_, QRect(3, 104, 871, 450), AllSides);
    page->AddWidget(progressBar1_, QRect(3, 562, 697, 22), AnchorLayout::Left | BottomRight);
    page->AddWidget(button1_, QRect(706, 562, 86, 22), BottomRight);
    page->AddWidget(label4_, QRect(798, 568, 84, 15), BottomRight);

    // The XML operations are announced but not offered.
    for (QWidget* inert :
         {static_cast<QWidget*>(label2_), static_cast<QWidget*>(comboBox2_), static_cast<QWidget*>(button3_)})
        inert->setEnabled(false);
}

void ClonesPage::ConnectHandlers()
{
    // Clicks run through the guard. Text edits, ticks and session signals go straight to the
    // session or the view. Setting a box to the value it already has sends no toggled signal, so
    // ShowSettings does not echo back.
    const HandlerGuard& guard = services_.page.guard;
    Session& session = services_.page.session;
    // The session's output folder follows what the user types or picks.
    connect(edit2_, &QLineEdit::textChanged, this,
            [this](const QString& text) { services_.page.session.SetOutFolder(text); });
    connect(&session, &Session::settingsChanged, this, [this] { ShowSettings(); });
    connect(&session, &Session::batchRunningChanged, this, [this](bool running) { ShowBatchRunning(running); });
    connect(pngSpeedButton1_, &QAbstractButton::clicked, this, guard.Guarded([this] { PngSpeedButton1Click(); }));
    connect(pngSpeedButton2_, &QAbstractButton::clicked, this, guard.Guarded([this] { PngSpeedButton2Click(); }));
    connect(buttonGoFile_, &QAbstractButton::clicked, this, guard.Guarded([this] { ButtonGoFileClick(); }));
    connect(buttonAudit_, &QAbstractButton::clicked, this, guard.Guarded([this] { ButtonAuditClick(); }));
    connect(button1_, &QAbstractButton::clicked, this, guard.Guarded([this] { Button1Click(); }));
    connect(checkBoxAskFirst_, &QAbstractButton::toggled, this,
            [this](bool checked) { services_.page.session.SetAskBeforeBatch(checked); });
    connect(checkBoxPermanent_, &QAbstractButton::toggled, this,
            [this](bool checked) { services_.page.session.SetDeletePermanently(checked); });
    connect(memo1_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& position) { Memo1ContextMenu(position); });
    connect(undoLastOperation_, &QAction::triggered, this, guard.Guarded([this] { UndoLastOperationClick(); }));
}

// Picking an output folder needs a scanned source, and the operations need an imported list.
// Label1 follows only the list, whatever the busy state.
void ClonesPage::ApplyBusyRule(bool busy)
{
    const Session& session = services_.page.session;
    pngSpeedButton1_->setEnabled(!busy);
    pngSpeedButton2_->setEnabled(session.SourceScanned() && !busy);
    edit2_->setEnabled(session.SourceScanned() && !busy);
    label1_->setEnabled(session.ListImported());
    comboBox1_->setEnabled(session.ListImported() && !busy);
    // A running batch keeps its button, which cancels it.
    buttonGoFile_->setEnabled(session.ListImported() && (!busy || session.BatchRunning()));
    checkBoxAskFirst_->setEnabled(!busy);
    checkBoxPermanent_->setEnabled(!busy);
    // A running audit keeps its button, which stops it.
    buttonAudit_->setEnabled(session.SourceScanned() && (!busy || auditRunning_));
    checkBoxFullAudit_->setEnabled(!busy);
    undoLastOperation_->setEnabled(!busy);
}

void ClonesPage::ShowBatchRunning(bool running)
{
    // The Go button is the Cancel button of the batch it started.
    buttonGoFile_->setText(running ? CancelCaption : GoCaption);
    if (running)
        buttonGoFile_->setEnabled(true);
}

void ClonesPage::ShowSettings()
{
    // Writing back the same text would move the cursor of a user typing in the field.
    const SessionSettings& settings = services_.page.session.Settings();
    if (edit1_->text() != settings.SourceFolder)
        edit1_->setText(settings.SourceFolder);
    if (edit2_->text() != settings.OutFolder)
        edit2_->setText(settings.OutFolder);
    checkBoxAskFirst_->setChecked(settings.AskBeforeBatch);
    checkBoxPermanent_->setChecked(settings.DeletePermanently);
}

void ClonesPage::FocusSourceFolder()
{
    edit1_->setFocus();
}

// A cancelled picker changes nothing. The busy scope covers only the rescan and ends with this
// method.
void ClonesPage::PngSpeedButton1Click()
{
    const std::optional<QString> chosen = services_.page.pickers.PickFolder(QStringLiteral("Select Source Roms Folder"),
                                                                            edit1_->text());
    if (!chosen)
        return;
    Session& session = services_.page.session;
    session.SetSourceFolder(*chosen);
    const BusyState::Scope busy(services_.page.busy);
    session.RescanSourceFolder();
}

void ClonesPage::PngSpeedButton2Click()
{
    // The picker starts at the output folder when it exists, otherwise at the source folder. The
    // picked folder gets a trailing slash, and setText passes it to the session through
    // textChanged.
    const QString start = FolderExists(edit2_->text()) ? edit2_->text() : edit1_->text();
    const std::optional<QString> chosen = services_.page.pickers.PickFolder(QStringLiteral("Select Output Folder"),
                                                                            start);
    if (chosen)
        edit2_->setText(AddSlash(*chosen));
}

void ClonesPage::ButtonGoFileClick()
{
    // Only the pump of a running batch lets this click through; the batch stops before its next name.
    if (services_.page.session.BatchRunning()) {
        // Asks for the stop and returns, so no second batch starts.
        batchCancel_.Request();
        return;
    }
    RunBatch();
}

void ClonesPage::RunBatch()
{
    // The list has no current item when it is empty.
    if (comboBox1_->currentIndex() < 0)
        return;
    const auto operation = static_cast<BatchOperation>(comboBox1_->currentData().toInt());
    if (!MayRunBatch(operation))
        return;
    // The lists and folders the batch walks stay as they are until it ends.
    const BusyState::Scope busy(services_.page.busy);
    services_.page.session.RunBatch(operation, batchCancel_);
}

bool ClonesPage::MayRunBatch(BatchOperation operation)
{
    const Session& session = services_.page.session;
    const SessionSettings& settings = session.Settings();
    // With asking turned off, every batch runs without a question.
    if (!settings.AskBeforeBatch)
        return true;
    const BatchForecast forecast = session.ForecastBatch(operation);
    // A run that would touch nothing, or that its output folder stops before it starts, is not worth a question.
    const bool wouldAct = forecast.archives > 0
                          && (BatchOperationInfo::Of(operation).Deletes() || FolderExists(settings.OutFolder));
    return !wouldAct || services_.page.prompts.AskYesNo(BatchQuestion(operation, forecast, settings));
}

void ClonesPage::ButtonAuditClick()
{
    // Only the pump of a running audit lets this click through; the audit stops before its next archive.
    if (auditRunning_) {
        auditCancel_.Request();
        return;
    }
    // The busy scope is taken while auditRunning_ is still false. The button is therefore enabled
    // again explicitly afterwards.
    const BusyState::Scope busy(services_.page.busy);
    auditRunning_ = true;
    buttonAudit_->setText(CancelCaption);
    buttonAudit_->setEnabled(true);
    // Guards are destroyed in reverse order, so the flag and caption are reset before the busy
    // scope ends and ApplyBusyRule sees the audit as over.
    const auto ended = qScopeGuard([this] {
        auditRunning_ = false;
        buttonAudit_->setText(AuditCaption);
    });
    // Cleared so a request left from an earlier audit does not stop this one at once.
    auditCancel_.Clear();
    services_.page.session.AuditPresentMachines(checkBoxFullAudit_->isChecked() ? AuditLevel::Full : AuditLevel::Quick,
                                                auditCancel_);
}

void ClonesPage::Memo1ContextMenu(const QPoint& position)
{
    // The menu deletes itself when closed. The request position is in viewport coordinates and is
    // mapped from there.
    QMenu* menu = memo1_->createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addSeparator();
    menu->addAction(undoLastOperation_);
    menu->popup(memo1_->viewport()->mapToGlobal(position));
}

void ClonesPage::UndoLastOperationClick()
{
    const BusyState::Scope busy(services_.page.busy);
    services_.page.session.UndoLastOperation(undoCancel_);
}

void ClonesPage::Button1Click()
{
    button1_->setEnabled(false);
    // Re-enabled when the method leaves by any path.
    const auto enableAgain = qScopeGuard([this] { button1_->setEnabled(true); });
    services_.page.session.CheckVersion(httpClient_, services_.versionUrl);
}

bool ClonesPage::eventFilter(QObject* watched, QEvent* event)
{
    // Only a mouse release on the address label is taken; it is consumed, and everything else goes
    // to QWidget.
    if (event->type() == QEvent::MouseButtonRelease && watched == label4_) {
        services_.page.guard.Run([this] { Label4Click(); });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ClonesPage::Label4Click()
{
    // Nothing happens when no shell opener is set; the label's own text is what gets opened.
    if (services_.openInShell)
        services_.openInShell(label4_->text());
}

} // namespace quarvel
