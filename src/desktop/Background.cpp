#include "Background.h"

#include "Hotkey.h"
#include "SingleInstance.h"
#include "TrayMenu.h"
#include "x11/GlobalHotkey.h"

#include <QApplication>

#include <cstdio>
#include <memory>

namespace sorviken::desktop {

namespace {

void say(const std::string& message) {
    std::fprintf(stderr, "sorviken: %s\n", message.c_str());
}

} // namespace

int runInBackground(const DesktopRequest& request, const std::function<void()>& openWindow) {
    const HotkeyParse parsed = parseHotkey(request.hotkey);
    if (!parsed.hotkey) {
        say("--hotkey: " + parsed.error);
        return 2;
    }

    SingleInstance instance;
    if (instance.askRunningInstanceToShowWindow()) {
        say("already running in the background; its window is shown");
        return 0;
    }
    QString listenError;
    if (!instance.listen(listenError)) {
        say("cannot open the socket that keeps this instance the only one: " +
            listenError.toStdString());
        return 1;
    }
    QObject::connect(&instance, &SingleInstance::showWindowRequested, openWindow);
    // Closing the window leaves the program running in the background.
    QApplication::setQuitOnLastWindowClosed(false);

    const bool onX11 = QGuiApplication::platformName() == QLatin1String("xcb");
    TrayMenu tray(request, openWindow, onX11);
    const bool hasTray = tray.showIcon();

    std::unique_ptr<x11::GlobalHotkey> hotkey;
    if (onX11) {
        hotkey = std::make_unique<x11::GlobalHotkey>();
        std::string error;
        if (!hotkey->grab(*parsed.hotkey, error)) {
            say(error);
            return 1;
        }
        QObject::connect(hotkey.get(), &x11::GlobalHotkey::pressed, &tray, &TrayMenu::fixSelection);
        say("running in the background: " + parsed.hotkey->text + " fixes the selection" +
            (hasTray ? "; the tray icon has the other actions" : ""));
    } else if (hasTray) {
        say("the hotkey and fixing the selection need an X11 session; the tray icon still "
            "fixes the clipboard");
    } else {
        say("the hotkey and fixing the selection need an X11 session, and this desktop has no "
            "tray for the clipboard action");
        return 1;
    }
    return QApplication::exec();
}

} // namespace sorviken::desktop
