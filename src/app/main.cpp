/*
 * Starts the program: applies the theme, fills the services the main window takes from outside
 * with the Qt prompts, the Qt settings store, the desktop's URL opener and the system window move,
 * then shows the window and runs the event loop. A theme that cannot be applied is reported, and
 * startup goes on.
 */
#include "app/QtPrompts.h"
#include "app/TMain.h"
#include "app/Theme.h"
#include "settings/QSettingsStore.h"

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>
#include <QWindow>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    quarvel::QtPrompts prompts;

    const QString theme = QStringLiteral("Onyx Blue");
    if (!quarvel::ApplyTheme(application, theme))
        prompts.ShowError(QStringLiteral("Style '%1' not found").arg(theme));
    QApplication::setApplicationName(QString::fromLatin1(quarvel::TMain::Caption));

    quarvel::QSettingsStore settings;
    quarvel::TMainServices services;
    services.prompts = &prompts;
    // The one QtPrompts object serves both as the prompts and as the file pickers.
    services.pickers = &prompts;
    services.settings = &settings;
    services.openInShell = [](const QString& text) { QDesktopServices::openUrl(QUrl(text)); };
    services.startWindowMove = [](QWidget* window) {
        // A window without a native handle yet is not moved; the call then does nothing.
        if (QWindow* handle = window->windowHandle())
            handle->startSystemMove();
    };
    if (QApplication::arguments().contains(QStringLiteral("--echo-log"))) {
        services.echoLog = [](const QString& line) {
            // Each line is flushed at once, so a script reading standard error sees it as it
            // happens, not when a buffer fills.
            std::fputs(qPrintable(line + u'\n'), stderr);
            std::fflush(stderr);
        };
    }

    quarvel::TMain mainWindow(services);
    // The prompts get their owner only here, after the window is built.
    prompts.SetOwner(&mainWindow);
    mainWindow.show();
    return application.exec();
}
