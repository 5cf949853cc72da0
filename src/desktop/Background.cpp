#include "Background.h"

#include "AutostartMigration.h"
#include "DesktopActions.h"
#include "Hotkey.h"
#include "Messages.h"
#include "RuntimeDirectory.h"
#include "SessionPlatform.h"
#include "Settings.h"
#include "SettingsWatch.h"
#include "SingleInstance.h"
#include "TrayMenu.h"

#include <QApplication>
#include <QCoreApplication>
#include <QProcess>

#include <csignal>
#include <memory>

namespace sorviken::desktop {

namespace {

// What a second start says once the running instance has shown its window;
// false when this start's own hotkey was not applied.
bool reportRunningInstance(const SingleInstance::Contact& contact, const Hotkey& wanted,
                           const std::string& wantedText, bool hotkeyGiven) {
    if (!contact.runningHotkey) {
        // It did not say which key it holds: only a key asked for explicitly
        // can have been ignored.
        if (!hotkeyGiven) {
            say("already running in the background; its window is shown");
            return true;
        }
        say("already running in the background with its own hotkey; --hotkey " + wantedText +
            " was not applied (quit it from its tray icon first)");
        return false;
    }
    const std::string running = contact.runningHotkey->toStdString();
    const HotkeyParse runningParsed = parseHotkey(running);
    if (!hotkeyGiven || (runningParsed.hotkey && *runningParsed.hotkey == wanted)) {
        say("already running in the background " +
            (running.empty() ? std::string("without a hotkey") : "with the hotkey " + running) +
            "; its window is shown");
        return true;
    }
    say("already running in the background " +
        (running.empty() ? std::string("without a hotkey") : "with the hotkey " + running) +
        "; --hotkey " + wantedText + " was not applied (quit it from its tray icon first)");
    return false;
}

// The keys offered in place of one that is taken, the first free one.
constexpr const char* kKeysToSuggest[] = {"Pause",          "Ctrl+Alt+K", "Ctrl+Shift+K", "Meta+K",
                                          "Ctrl+Shift+F12", "ScrollLock", "Ctrl+Alt+F12"};

// The hotkey of the background program as it changes: taken from the
// settings file unless the command line gave one, let go while paused.
class HeldHotkey {
public:
    HeldHotkey(DesktopPlatform* platform, DesktopActions& actions, SingleInstance& instance)
        : platform_(platform), actions_(actions), instance_(instance) {}

    // Holds `wanted` in place of the key held now, which is kept when the
    // new one cannot be held; false with `error` set then.
    bool hold(const Hotkey& wanted, std::string& error) {
        if (held_ && wanted == current_) {
            return true;
        }
        if (paused_) {
            // Taken once the pause ends.
            current_ = wanted;
            instance_.setHotkeyText(QString::fromStdString(wanted.text));
            return true;
        }
        std::unique_ptr<SessionHotkey> next =
            platform_ ? platform_->holdHotkey(wanted, error) : nullptr;
        if (!next) {
            // The key held so far, if any, stays.
            return false;
        }
        current_ = wanted;
        take(std::move(next));
        return true;
    }

    // A key that is free now, other than `taken`, for the message that
    // says it is taken; none when none of the usual ones is.
    std::optional<std::string> freeKeyBesides(const Hotkey& taken) const {
        // Only where holding a key is a plain grab: a desktop's portal
        // would ask the user about each one.
        if (!platform_ || !platform_->holdsHotkeys()) {
            return std::nullopt;
        }
        for (const char* text : kKeysToSuggest) {
            const HotkeyParse parsed = parseHotkey(text);
            if (!parsed.hotkey || *parsed.hotkey == taken ||
                (held_ && *parsed.hotkey == current_)) {
                continue;
            }
            std::string ignored;
            if (platform_ && platform_->holdHotkey(*parsed.hotkey, ignored)) {
                return parsed.hotkey->text;
            }
        }
        return std::nullopt;
    }

    void setPaused(bool paused, std::string& error) {
        if (paused == paused_) {
            return;
        }
        paused_ = paused;
        if (paused) {
            held_.reset();
            return;
        }
        // Where no key was ever held (a compositor that lends none), none
        // is taken now either.
        std::unique_ptr<SessionHotkey> again =
            platform_ && current_.keysym != 0 ? platform_->holdHotkey(current_, error) : nullptr;
        if (again) {
            take(std::move(again));
        }
    }

    bool paused() const { return paused_; }
    bool holding() const { return held_ != nullptr; }
    const Hotkey& current() const { return current_; }

private:
    void take(std::unique_ptr<SessionHotkey> key) {
        held_ = std::move(key);
        QObject::connect(held_.get(), &SessionHotkey::pressed, &actions_,
                         &DesktopActions::fixSelection);
        instance_.setHotkeyText(QString::fromStdString(current_.text));
    }

    DesktopPlatform* platform_;
    DesktopActions& actions_;
    SingleInstance& instance_;
    Hotkey current_;
    std::unique_ptr<SessionHotkey> held_;
    bool paused_ = false;
};

std::string takenMessage(const std::string& error, const std::optional<std::string>& free) {
    return error + (free ? "; choose another in the settings (sorviken --settings) or with "
                           "--hotkey, e.g. --hotkey \"" +
                               *free + "\", which is free"
                         : "; none of the usual keys is free either: choose one in the settings "
                           "(sorviken --settings) or with --hotkey");
}

} // namespace

int runInBackground(const DesktopRequest& commandLine, const std::function<void()>& openWindow) {
    if (const std::string moved = moveAutostartOptionsToSettings(
            processEnvironment, QCoreApplication::applicationFilePath().toStdString());
        !moved.empty()) {
        say(moved);
    }
    SettingsWatch settings(settingsFilePath(processEnvironment));
    const DesktopRequest request = withSettings(commandLine, settings.current());
    HotkeyParse parsed = parseHotkey(request.hotkey);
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
        return reportRunningInstance(contact, *parsed.hotkey, request.hotkey,
                                     commandLine.hotkeyGiven)
                   ? 0
                   : 1;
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
    actions.setNotifyAfterFix(settings.current().notifyAfterFix);
    // The session's layouts are asked for once, the first time a fix may
    // switch them.
    bool layoutsAsked = false;
    const auto askForLayouts = [&] {
        if (!platform || layoutsAsked) {
            return;
        }
        layoutsAsked = true;
        std::string noLayouts;
        actions.setKeyboardLayouts(platform->keyboardLayouts(noLayouts));
        if (!noLayouts.empty()) {
            say(noLayouts);
        }
    };
    if (request.switchLayout) {
        askForLayouts();
    }
    TrayMenu tray(actions, platform != nullptr);
    const bool hasTray = tray.showIcon();

    HeldHotkey hotkey(platform.get(), actions, instance);
    const auto showState = [&] {
        const DesktopRequest& now = actions.choices();
        tray.showState(hotkey.holding() || hotkey.paused()
                           ? QString::fromStdString(hotkey.current().text)
                           : QString(),
                       directionTitle(now.automatic, now.direction), hotkey.paused());
    };

    std::string hotkeyError = noPlatform;
    std::string running;
    if (hotkey.hold(*parsed.hotkey, hotkeyError)) {
        running = "running in the background: " + parsed.hotkey->text + " fixes the selection" +
                  (hasTray ? "; the tray icon has the other actions" : "");
    } else if (platform && platform->holdsHotkeys()) {
        // The key is taken, or the keyboard lacks it: the user asked for it.
        say(takenMessage(hotkeyError, hotkey.freeKeyBesides(*parsed.hotkey)));
        return 1;
    } else if (hasTray) {
        running = "running in the background without a hotkey: " + hotkeyError +
                  "; the tray icon has the actions";
    } else {
        say(hotkeyError + "; and this desktop has no tray for the other actions");
        return 1;
    }
    showState();

    // A change of the settings file takes effect at once, except for what
    // the command line gave for this run.
    QObject::connect(
        &settings, &SettingsWatch::changed, &actions, [&](const DesktopSettings& changed) {
            const DesktopRequest now = withSettings(commandLine, changed);
            actions.setChoices(now);
            actions.setNotifyAfterFix(changed.notifyAfterFix);
            if (now.switchLayout) {
                askForLayouts();
            }
            const HotkeyParse key = parseHotkey(now.hotkey);
            std::string error;
            const bool newKey = key.hotkey && !(*key.hotkey == hotkey.current());
            if (newKey && !hotkey.hold(*key.hotkey, error)) {
                const std::string kept =
                    hotkey.holding() ? "; the key stays " + hotkey.current().text : std::string();
                const QString message = QString::fromStdString(
                    messageText(takenMessage(error, hotkey.freeKeyBesides(*key.hotkey)) + kept));
                std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
                emit actions.told(message, true);
            } else if (key.hotkey) {
                say("settings applied: " + key.hotkey->text + " fixes the selection, " +
                    directionSpelling(now.automatic, now.direction));
            }
            showState();
        });

    const auto setPaused = [&](bool paused) {
        std::string error;
        hotkey.setPaused(paused, error);
        if (!error.empty()) {
            const QString message = QString::fromStdString(messageText(error));
            std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
            emit actions.told(message, true);
        } else {
            say(paused ? "paused: the key is let go" : "resumed: the key is held again");
        }
        showState();
    };
    QObject::connect(&tray, &TrayMenu::pauseToggled, &actions, setPaused);
    QObject::connect(&instance, &SingleInstance::pauseRequested, &actions, setPaused);

    // The settings window runs as a program of its own, so that the
    // background program goes on serving the key and the tray meanwhile,
    // and outlives it when the user quits from the tray.
    qint64 settingsWindow = 0;
    QObject::connect(&tray, &TrayMenu::settingsRequested, &actions, [&] {
        if (settingsWindow > 0 && ::kill(pid_t(settingsWindow), 0) == 0) {
            return;
        }
        QProcess::startDetached(QCoreApplication::applicationFilePath(),
                                {QStringLiteral("--settings")}, QString(), &settingsWindow);
    });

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
