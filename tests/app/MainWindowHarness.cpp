/*
 * Builds the main window for tests with every outside effect redirected: per-user settings go to a
 * temporary folder, dialogs go to the scripted prompts and pickers, shell opens are recorded and
 * window-move requests are counted. The harness owns the window and destroys it in Close, which
 * the destructor also calls. WaitForStartUp lets the window's start-up timer chain finish before a
 * test interacts with it.
 */
#include "app/MainWindowHarness.h"

#include "support/Wait.h"

#include <QAbstractButton>
#include <QDir>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTimer>

#include <gtest/gtest.h>

namespace quarvel::test {

TemporarySettings::TemporarySettings()
{
    // QSettings::setPath is process-wide; this points the user-scope native settings at the
    // folder.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
}

QString TemporarySettings::FilePath() const
{
    return folder.filePath(QStringLiteral("Quarvel.conf"));
}

std::optional<QString> TemporarySettings::Document()
{
    // Set again here, because another instance may have pointed the process-wide path at its own
    // folder since this one was made.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    return store.ReadText(QString::fromLatin1(TMain::SettingsKey), QString::fromLatin1(TMain::SettingsValue));
}

void TemporarySettings::Store(const QString& document)
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    store.WriteText(QString::fromLatin1(TMain::SettingsKey), QString::fromLatin1(TMain::SettingsValue), document);
}

MainWindowHarness::MainWindowHarness(TMainServices services, TemporarySettings* settings)
{
    // A settings object passed by the caller outlives this harness, so a second window can read
    // what the first stored.
    if (!settings) {
        ownSettings_ = std::make_unique<TemporarySettings>();
        settings = ownSettings_.get();
    }
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings->folder.path());
    services.settings = &settings->store;
    // A developer's own ~/.mame lists must not leak into the window under test.
    if (services.homeFolder == QDir::homePath())
        services.homeFolder = settings->folder.path();
    services.prompts = &prompts;
    services.pickers = &pickers;
    // The hooks capture this, so they must not outlive the harness; the window they are given is
    // destroyed in Close.
    services.openInShell = [this](const QString& text) { openedInShell.append(text); };
    services.startWindowMove = [this](QWidget*) { ++windowMoves; };
    window_ = std::make_unique<TMain>(services);
    window_->show();
}

MainWindowHarness::~MainWindowHarness()
{
    Close();
}

void MainWindowHarness::Close()
{
    // Destroying the window stores its settings; a second call finds it already null and does
    // nothing.
    window_.reset();
}

void MainWindowHarness::WaitForStartUp()
{
    auto* timer = Control<QTimer>("Timer1");
    ASSERT_NE(timer, nullptr);
    // Timer1 stops once the chain has run; processEvents then handles anything the chain posted
    // before the test goes on. A failed ASSERT returns from this function only, not from the
    // calling test.
    ASSERT_TRUE(WaitUntil([timer] { return !timer->isActive(); }));
    QCoreApplication::processEvents();
}

void MainWindowHarness::ChooseSourceFolder(const QString& folder)
{
    pickers.folderAnswers.push_back(folder);
    Control<QAbstractButton>("PngSpeedButton1")->click();
}

QStringList MainWindowHarness::LogLines() const
{
    // An empty memo still gives one empty string, because split keeps empty parts.
    return Control<QPlainTextEdit>("Memo1")->toPlainText().split(u'\n');
}

} // namespace quarvel::test
