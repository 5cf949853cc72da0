#include "TrayMenu.h"

#include "ApplicationIdentity.h"
#include "Messages.h"

#include <QPainter>
#include <QPixmap>

namespace sorviken::desktop {

namespace {

// The icon as it shows while the key is let go: its pictures greyed.
QIcon pausedIconOf(const QIcon& icon) {
    QIcon paused;
    for (const int size : {16, 22, 24, 32, 48, 64}) {
        paused.addPixmap(icon.pixmap(size, QIcon::Disabled));
    }
    return paused;
}

// The desktop's icon for the program where it is installed, or a drawn one.
QIcon trayIcon() {
    QPixmap drawn(32, 32);
    // A new pixmap's content is undefined; without this the corners outside the rounded square
    // could show garbage.
    drawn.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is copied into a QIcon, as a pixmap
        // should not be copied while it is being painted on.
        QPainter painter(&drawn);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(0x2D, 0x6C, 0xB5));
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(drawn.rect(), 6, 6);
        painter.setPen(Qt::white);
        QFont font = painter.font();
        font.setPixelSize(15);
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(drawn.rect(), Qt::AlignCenter, QString::fromUtf8("Яz"));
    }
    // The drawn pixmap is only the fallback, used when the icon theme has no entry under the
    // application id.
    return QIcon::fromTheme(QString::fromUtf8(kApplicationId), QIcon(drawn));
}

} // namespace

TrayMenu::TrayMenu(DesktopActions& actions, bool canFixSelection, QObject* parent)
    : QObject(parent), actions_(actions) {
    fixSelectionAction_ = menu_.addAction(tr("Fix the selection"));
    fixClipboardAction_ = menu_.addAction(tr("Fix the clipboard"));
    openWindowAction_ = menu_.addAction(tr("Open the window"));
    menu_.addSeparator();
    pauseAction_ = menu_.addAction(tr("Pause"));
    pauseAction_->setCheckable(true);
    autostartAction_ = menu_.addAction(tr("Start on login"));
    autostartAction_->setCheckable(true);
    autostartAction_->setChecked(actions_.autostartEnabled());
    settingsAction_ = menu_.addAction(tr("Settings…"));
    menu_.addSeparator();
    quitAction_ = menu_.addAction(tr("Quit"));
    fixSelectionAction_->setEnabled(canFixSelection);

    connect(fixSelectionAction_, &QAction::triggered, &actions_, &DesktopActions::fixSelection);
    connect(fixClipboardAction_, &QAction::triggered, &actions_, &DesktopActions::fixClipboard);
    connect(openWindowAction_, &QAction::triggered, &actions_, &DesktopActions::openWindow);
    connect(autostartAction_, &QAction::toggled, this, &TrayMenu::setAutostart);
    connect(quitAction_, &QAction::triggered, &actions_, &DesktopActions::quit);
    connect(settingsAction_, &QAction::triggered, this, &TrayMenu::settingsRequested);
    connect(pauseAction_, &QAction::toggled, this, &TrayMenu::pauseToggled);
    connect(&icon_, &QSystemTrayIcon::activated, this, [this](auto reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) {
            actions_.openWindow();
        }
    });
    // One read of the clipboard at a time: the item is off while one runs.
    connect(&actions_, &DesktopActions::clipboardReadChanged, this,
            [this](bool reading) { fixClipboardAction_->setEnabled(!reading); });
    connect(&actions_, &DesktopActions::told, this, &TrayMenu::showInBalloon);

    normalIcon_ = trayIcon();
    pausedIcon_ = pausedIconOf(normalIcon_);
    icon_.setIcon(normalIcon_);
    icon_.setToolTip(QString::fromUtf8(kApplicationTitle));
    icon_.setContextMenu(&menu_);
}

bool TrayMenu::showIcon() {
    // Shown even where no tray runs yet: a session starts its panel and its
    // autostart programs side by side, and the icon docks once the tray comes.
    icon_.show();
    // Tells only whether a tray is there at this moment; after false the icon stays shown and may
    // still dock later.
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayMenu::showInBalloon(const QString& message, bool isError) {
    if (!icon_.isVisible()) {
        return;
    }
    // The log's lines start with the program's name, as a terminal's do;
    // the balloon has its own title.
    const QString prefix =
        QString::fromUtf8(kMessagePrefix.data(), qsizetype(kMessagePrefix.size()));
    QString shown = message;
    shown.replace(QStringLiteral("\n") + prefix, QStringLiteral("\n"));
    if (shown.startsWith(prefix)) {
        shown.remove(0, prefix.size());
    }
    icon_.showMessage(QString::fromUtf8(kApplicationTitle), shown,
                      isError ? QSystemTrayIcon::Warning : QSystemTrayIcon::Information);
}

void TrayMenu::showState(const QString& hotkey, const QString& direction, bool paused) {
    {
        const QSignalBlocker quiet(pauseAction_);
        pauseAction_->setChecked(paused);
    }
    icon_.setIcon(paused ? pausedIcon_ : normalIcon_);
    QString state;
    if (hotkey.isEmpty()) {
        state = tr("no key");
    } else if (paused) {
        state = tr("%1 is paused").arg(hotkey);
    } else {
        state = tr("%1 fixes the selection").arg(hotkey);
    }
    icon_.setToolTip(
        QStringLiteral("%1\n%2; %3").arg(QString::fromUtf8(kApplicationTitle), state, direction));
}

void TrayMenu::setAutostart(bool enabled) {
    if (!actions_.setAutostart(enabled)) {
        // The item has already flipped when the change fails, so it is set back to the real state.
        // Without the blocker, setChecked would emit `toggled` and enter this method again.
        const QSignalBlocker quiet(autostartAction_);
        autostartAction_->setChecked(actions_.autostartEnabled());
    }
}

} // namespace sorviken::desktop
