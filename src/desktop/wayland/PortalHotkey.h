#pragma once

// The hotkey on a Wayland desktop whose portal lends keys of the session
// (org.freedesktop.portal.GlobalShortcuts, as KDE Plasma's does): one
// shortcut is bound in a session of the portal's, and the portal tells us
// when it is pressed. The compositor sees the keys; no other key than that
// shortcut ever reaches us. The session bus is the desktop's: none is ever
// started for this.

#include "DesktopPlatform.h"
#include "Hotkey.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>

#include <memory>
#include <string>

namespace sorviken::desktop::wayland {

// The shortcut's id with the portal, which keeps it across our runs.
inline constexpr char kFixSelectionShortcut[] = "fix-selection";

class PortalHotkey : public SessionHotkey {
    Q_OBJECT

public:
    // Binds `hotkey` through the portal, waiting for its answers (a desktop
    // may ask the user first). None where the session bus offers no such
    // portal, with `refusal` left empty, or where the portal refused or the
    // user declined, with `refusal` saying so. Needs the Qt application.
    static std::unique_ptr<PortalHotkey> hold(const Hotkey& hotkey, std::string& refusal);

    // Ends the portal's session, which lets the key go.
    ~PortalHotkey() override;

private slots:
    void activated(const QDBusMessage& signal);
    void sessionClosed();

private:
    PortalHotkey(QDBusConnection bus, QString session, std::string keyText);
    bool follow();

    QDBusConnection bus_;
    QString session_;
    std::string keyText_;
    bool open_ = true;
};

} // namespace sorviken::desktop::wayland
