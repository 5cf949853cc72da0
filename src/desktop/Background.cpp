#include "Background.h"

#include "DesktopActions.h"
#include "Hotkey.h"
#include "Messages.h"
#include "RuntimeDirectory.h"
#include "SessionPlatform.h"
#include "SingleInstance.h"
#include "TrayMenu.h"

#include <QApplication>

#include <memory>

namespace sorviken::desktop {

namespace {

// What a second start says once the running instance has shown its window;
// false when this start's own hotkey was not applied.
bool reportRunningInstance(const SingleInstance::Contact& contact, const Hotkey& wanted,
                           const std::string& wantedText) {
    if (!contact.runningHotkey) {
        // It did not say which key it holds: only a key asked for explicitly
        // can have been ignored.
        if (wantedText == kDefaultHotkey) {
            say("already running in the background; its window is shown");
            return true;
        }
        say("already running in the background with its own hotkey; --hotkey " + wantedText +
            " was not applied (quit it from its tray icon first)");
        return false;
    }
    const std::string running = contact.runningHotkey->toStdString();
    const HotkeyParse runningParsed = parseHotkey(running);
    if (runningParsed.hotkey && *runningParsed.hotkey == wanted) {
        say("already running in the background with the hotkey " + running +
            "; its window is shown");
        return true;
    }
    say("already running in the background " +
        (running.empty() ? std::string("without a hotkey") : "with the hotkey " + running) +
        "; --hotkey " + wantedText + " was not applied (quit it from its tray icon first)");
    return false;
}

} // namespace

int runInBackground(const DesktopRequest& request, const std::function<void()>& openWindow) {
    const HotkeyParse parsed = parseHotkey(request.hotkey);
    if (!parsed.hotkey) {
        say("--hotkey: " + parsed.error);
        return 2;
    }
    if (const auto refused = whyRefusedAsHotkey(*parsed.hotkey)) {
        say("--hotkey: " + *refused);
        return 2;
    }

    const RuntimeDirectory runtime = privateRuntimeDirectory(processEnvironment);
    if (!runtime.error.empty()) {
        say("no private folder for the socket that keeps this instance the only one: " +
            runtime.error);
        return 1;
    }
    SingleInstance instance(QString::fromStdString(runtime.path.string()));
    const SingleInstance::Contact contact = instance.reachOrClaim();
    if (contact.outcome == SingleInstance::Contact::Outcome::Reached) {
        return reportRunningInstance(contact, *parsed.hotkey, request.hotkey) ? 0 : 1;
    }
    if (contact.outcome == SingleInstance::Contact::Outcome::Failed) {
        say("cannot take the name that keeps this instance the only one: " +
            contact.error.toStdString());
        return 1;
    }
    QObject::connect(&instance, &SingleInstance::showWindowRequested, openWindow);
    // Closing the window leaves the program running in the background.
    QApplication::setQuitOnLastWindowClosed(false);

    std::string noPlatform;
    const std::unique_ptr<DesktopPlatform> platform =
        platformForSession(processEnvironment, noPlatform);
    DesktopActions actions(request, platform ? platform->clipboardReader() : ClipboardReader{},
                           openWindow);
    if (platform && request.switchLayout) {
        std::string noLayouts;
        actions.setKeyboardLayouts(platform->keyboardLayouts(noLayouts));
        if (!noLayouts.empty()) {
            say(noLayouts);
        }
    }
    TrayMenu tray(actions, platform != nullptr);
    const bool hasTray = tray.showIcon();

    std::string hotkeyError = noPlatform;
    const std::unique_ptr<SessionHotkey> hotkey =
        platform ? platform->holdHotkey(*parsed.hotkey, hotkeyError) : nullptr;
    std::string running;
    if (hotkey) {
        QObject::connect(hotkey.get(), &SessionHotkey::pressed, &actions,
                         &DesktopActions::fixSelection);
        instance.setHotkeyText(QString::fromStdString(parsed.hotkey->text));
        running = "running in the background: " + parsed.hotkey->text + " fixes the selection" +
                  (hasTray ? "; the tray icon has the other actions" : "");
    } else if (platform && platform->holdsHotkeys()) {
        // The key is taken, or the keyboard lacks it: the user asked for it.
        say(hotkeyError);
        return 1;
    } else if (hasTray) {
        running = "running in the background without a hotkey: " + hotkeyError +
                  "; the tray icon has the actions";
    } else {
        say(hotkeyError + "; and this desktop has no tray for the other actions");
        return 1;
    }
    // Listening last, so that a later start learns the hotkey actually held.
    QString listenError;
    if (!instance.listen(listenError)) {
        say("cannot open the socket that keeps this instance the only one: " +
            listenError.toStdString());
        return 1;
    }
    say(running);
    return QApplication::exec();
}

} // namespace sorviken::desktop
