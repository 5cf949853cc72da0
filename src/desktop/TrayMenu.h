#pragma once

// The tray icon and its menu: each item triggers one of the desktop
// actions, and what the actions tell the user shows in the icon's balloon.

#include "DesktopActions.h"

#include <QAction>
#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>

namespace sorviken::desktop {

class TrayMenu : public QObject {
    Q_OBJECT

public:
    // `canFixSelection`: whether the window system lets the program fix
    // another program's selection; the item is off where it does not.
    TrayMenu(DesktopActions& actions, bool canFixSelection, QObject* parent = nullptr);

    // Shows the icon where the desktop has a tray; false when it has none.
    bool showIcon();

    // The icon's menu, as the tray shows it.
    QMenu& menu() { return menu_; }

    // The key and the direction in the icon's tool tip, and whether the key
    // is let go for now (the item ticked, the icon greyed).
    void showState(const QString& hotkey, const QString& direction, bool paused);

signals:
    // "Настройки…".
    void settingsRequested();
    // "Приостановить" ticked (true) or unticked.
    void pauseToggled(bool paused);

private:
    void setAutostart(bool enabled);
    void showInBalloon(const QString& message, bool isError);

    DesktopActions& actions_;
    QMenu menu_;
    QSystemTrayIcon icon_;
    QAction* fixSelectionAction_;
    QAction* fixClipboardAction_;
    QAction* openWindowAction_;
    QAction* pauseAction_;
    QAction* settingsAction_;
    QAction* autostartAction_;
    QAction* quitAction_;
    QIcon normalIcon_;
    QIcon pausedIcon_;
};

} // namespace sorviken::desktop
