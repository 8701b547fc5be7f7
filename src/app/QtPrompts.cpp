#include "app/QtPrompts.h"

#include "files/Paths.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace quarvel {

namespace {

// What a window system's title bar spends beside its caption: the window's icon or menu and the
// minimise, maximise and close buttons, with their gaps.
constexpr int TitleBarButtonsWidth = 160;

// A box sizes itself to its text, so a short text such as a size clips the caption in its title
// bar; a spacer as wide as the caption and the title bar's buttons keeps the caption whole.
int RunBox(QMessageBox::Icon icon, const QString& text, QMessageBox::StandardButtons buttons, QWidget* owner)
{
    QMessageBox box(icon, QApplication::applicationName(), text, buttons, owner);
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + TitleBarButtonsWidth;
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0,
                      1, grid->columnCount());
    return box.exec();
}

} // namespace

void QtPrompts::ShowMessage(const QString& text)
{
    // A plain statement, such as a size: no icon claims it is news or a warning.
    RunBox(QMessageBox::NoIcon, text, QMessageBox::Ok, owner_);
}

void QtPrompts::ShowError(const QString& text)
{
    RunBox(QMessageBox::Critical, text, QMessageBox::Close, owner_);
}

bool QtPrompts::AskYesNo(const QString& text)
{
    return RunBox(QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No, owner_) == QMessageBox::Yes;
}

std::optional<QString> QtPrompts::PickFolder(const QString& title, const QString& startFolder)
{
    const QString start = FolderExists(startFolder) ? startFolder : QString();
    const QString chosen = QFileDialog::getExistingDirectory(owner_, title, start);
    if (chosen.isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(chosen);
}

std::optional<QString> QtPrompts::PickMachineListFile(const QString& currentFile)
{
    const QString chosen = QFileDialog::getOpenFileName(
        owner_, QString(), currentFile, QStringLiteral("Mame exe/xml/dat (*.exe *.xml *.dat mame*);;All files (*)"));
    if (chosen.isEmpty())
        return std::nullopt;
    // A confirmed choice leaves the working folder at the chosen file's folder.
    QDir::setCurrent(ExtractFilePath(QDir::toNativeSeparators(chosen)));
    return QDir::toNativeSeparators(chosen);
}

std::optional<QString> QtPrompts::PickCategoryListFile()
{
    const QString chosen = QFileDialog::getOpenFileName(owner_, QStringLiteral("Load category list"), QString(),
                                                        QStringLiteral("Category lists (*.ini);;All files (*)"));
    if (chosen.isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(chosen);
}

} // namespace quarvel
