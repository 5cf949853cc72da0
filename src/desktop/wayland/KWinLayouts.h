#pragma once

// The session's keyboard layouts under KDE Plasma, through KWin's keyboard
// interface on the session bus (org.kde.keyboard /Layouts): the list of
// layouts, the active one, and setLayout.

#include "KeyboardLayouts.h"

#include <chrono>
#include <memory>

class QCoreApplication;

namespace sorviken::desktop::wayland {

class KWinLayouts : public KeyboardLayouts {
public:
    // None where the session bus has no KWin keyboard interface. Each call
    // may take `timeout` to be answered.
    static std::shared_ptr<KWinLayouts> onSessionBus(std::chrono::milliseconds timeout);
    ~KWinLayouts() override;

    std::optional<SessionLayouts> read() override;
    bool activate(std::size_t index) override;

private:
    KWinLayouts(std::unique_ptr<QCoreApplication> application, std::chrono::milliseconds timeout);

    // QtDBus wants an application object, which `--fix-selection` has not.
    std::unique_ptr<QCoreApplication> application_;
    std::chrono::milliseconds timeout_;
};

} // namespace sorviken::desktop::wayland
