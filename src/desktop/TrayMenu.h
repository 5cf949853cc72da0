#pragma once

// The tray icon's menu and what its items do; also what the hotkey does.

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
    void fixClipboard();
    // "Выход": a fix that runs is asked to end (SIGTERM) and waited for, so
    // that it puts the clipboard back, before the program quits.
    void quit();

    // The command that fixes the selection: this program with
    // --fix-selection unless a test gives its own.
    void setFixCommand(const QString& program, const QStringList& arguments);

    // The icon's menu, as the tray shows it.
    QMenu& menu() { return menu_; }

private:
    void setAutostart(bool enabled);
    void tell(const QString& message, bool isError);
    std::vector<std::string> backgroundCommand() const;
    void finishFixing();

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
};

} // namespace sorviken::desktop
