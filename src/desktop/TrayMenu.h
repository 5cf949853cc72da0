#pragma once

// The tray icon's menu and what its items do; also what the hotkey does.

#include "ClipboardRead.h"
#include "ClipboardReadTask.h"
#include "DesktopCommandLine.h"

#include <QAction>
#include <QMenu>
#include <QObject>
#include <QProcess>
#include <QSystemTrayIcon>

#include <functional>
#include <memory>

namespace sorviken::desktop {

class TrayMenu : public QObject {
    Q_OBJECT

public:
    TrayMenu(const DesktopRequest& request, std::function<void()> openWindow, bool canFixSelection,
             QObject* parent = nullptr);
    ~TrayMenu() override;

    // Shows the icon where the desktop has a tray; false when it has none.
    bool showIcon();

    // "Исправить выделенное" and the hotkey: the selection is fixed by a
    // run of this program with --fix-selection, one at a time.
    void fixSelection();
    // "Исправить буфер обмена": the clipboard's text converted in place.
    // Where a reader is set (on X11), the text is read away from the event
    // loop, one read at a time; an owner that does not answer in time
    // leaves the clipboard as it was.
    void fixClipboard();
    // "Выход": a fix that runs is asked to end (SIGTERM) and waited for, so
    // that it puts the clipboard back, before the program quits.
    void quit();

    // The command that fixes the selection: this program with
    // --fix-selection unless a test gives its own.
    void setFixCommand(const QString& program, const QStringList& arguments);

    // How the clipboard action reads the clipboard's text: on X11 over a
    // connection of its own, unless a test gives its own reader; without a
    // reader, through QClipboard in the event loop.
    void setClipboardReader(ClipboardReader reader, std::chrono::milliseconds limit);

    // The icon's menu, as the tray shows it.
    QMenu& menu() { return menu_; }

private:
    void setAutostart(bool enabled);
    void tell(const QString& message, bool isError);
    std::vector<std::string> backgroundCommand() const;
    void finishFixing();
    void finishClipboardRead(ClipboardRead read);
    void replaceClipboardText(QString text);

    DesktopRequest request_;
    std::function<void()> openWindow_;
    QMenu menu_;
    QSystemTrayIcon icon_;
    QAction* fixSelectionAction_;
    QAction* fixClipboardAction_;
    QAction* openWindowAction_;
    QAction* autostartAction_;
    QAction* quitAction_;
    QString fixProgram_;
    QStringList fixArguments_;
    std::unique_ptr<QProcess> fixing_;
    ClipboardReader clipboardReader_;
    std::chrono::milliseconds clipboardLimit_;
    std::unique_ptr<ClipboardReadTask> clipboardRead_;
};

} // namespace sorviken::desktop
