/*
 * Hands the selection fix to the GNOME Shell extension in a blocking call on the session bus and
 * turns the answer into messages and an exit status. The request travels as a direction word; the
 * reply brings an outcome word and a message, and two helpers translate between these words and
 * the program's own types. fixSelection checks the bus and then the service name before it calls,
 * so each failure gets its own message and status 1. The hotkey stays with the extension:
 * holdHotkey refuses, and hotkeySettingsCommand leads to the extension's preferences.
 */
#include "GnomeShellPlatform.h"

#include "Messages.h"
#include "SelectionFix.h"
#include "ShellInputSources.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

#include <memory>

namespace sorviken::desktop::gnome {

namespace {

// The same three values stand in ShellBus.h; a change must be made in both places.
constexpr char kService[] = "org.sorviken.Sorviken.Shell";
constexpr char kPath[] = "/org/sorviken/Sorviken/Shell";
constexpr char kInterface[] = "org.sorviken.Sorviken.Shell";
// The extension waits up to 10 s for a fix before, 3 s per clipboard type
// and 10 s for the core: the call may take that long, and some more.
constexpr int kCallTimeoutMs = 60000;

// QtDBus wants an application object for its own thread; the command
// `--fix-selection` runs without the window toolkit.
std::unique_ptr<QCoreApplication> applicationForTheBus() {
    // Static because QCoreApplication keeps references to argc and argv, which must stay valid as
    // long as it lives.
    static int argc = 1;
    static char name[] = "sorviken";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() != nullptr) {
        return nullptr;
    }
    return std::make_unique<QCoreApplication>(argc, argv);
}

} // namespace

// Matches the exact spelling. An unlisted word gives nullopt, not Failed, so that the caller can
// tell an unknown answer from a reported failure.
std::optional<FixOutcome> outcomeNamed(const std::string& name) {
    if (name == "replaced") {
        return FixOutcome::Replaced;
    }
    if (name == "excluded") {
        return FixOutcome::Excluded;
    }
    if (name == "left-on-clipboard") {
        return FixOutcome::LeftOnClipboard;
    }
    if (name == "nothing-selected") {
        return FixOutcome::NothingSelected;
    }
    if (name == "failed") {
        return FixOutcome::Failed;
    }
    return std::nullopt;
}

// The automatic flag wins over the direction: automatic with EngRus still gives "auto". Without
// it, a direction other than the two named goes out as "full".
std::string directionName(const FixRequest& request) {
    if (request.automatic) {
        return "auto";
    }
    switch (request.direction) {
    case Direction::EngRus:
        return "eng-rus";
    case Direction::RusEng:
        return "rus-eng";
    default:
        return "full";
    }
}

std::string extensionMissingMessage() {
    return "under GNOME on Wayland the selection is fixed by the GNOME Shell "
           "extension " SORVIKEN_GNOME_EXTENSION_UUID
           ", which is not running: enable it with `gnome-extensions "
           "enable " SORVIKEN_GNOME_EXTENSION_UUID
           "`, then log out and in again (GNOME Shell on Wayland finds new extensions only "
           "when it starts)";
}

int GnomeShellPlatform::fixSelection(const FixRequest& request) {
    // Not used by name below, but it has to stay in scope until the bus calls have returned.
    const auto application = applicationForTheBus();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        say("under GNOME the selection is fixed by the GNOME Shell extension, over the session "
            "bus, and there is no session bus: " +
            bus.lastError().message().toStdString());
        return 1;
    }
    // Asked before the call so that an absent extension brings the advice on enabling it, not a
    // bare bus error.
    if (!bus.interface()->isServiceRegistered(kService)) {
        say(extensionMissingMessage());
        return 1;
    }
    // The extension switches the input source with its fix itself; without
    // the session's layouts (--no-layout-switch) it is asked not to.
    QDBusMessage call = QDBusMessage::createMethodCall(
        kService, kPath, kInterface, request.layouts ? "FixSelection" : "FixSelectionWith");
    call << QString::fromStdString(directionName(request));
    if (!request.layouts) {
        call << QVariantMap{{QStringLiteral("switch-layout"), false}};
    }
    QDBusMessage reply = bus.call(call, QDBus::Block, kCallTimeoutMs);
    // Only UnknownMethod leads to a second call: it means the first one ran nothing. After a
    // timeout the fix may already be under way, and asking again could convert twice.
    if (!request.layouts && reply.type() == QDBusMessage::ErrorMessage &&
        reply.errorName() == QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod")) {
        // An extension from before the switch, still running until the
        // user logs in again: it leaves the source alone anyway.
        QDBusMessage plain =
            QDBusMessage::createMethodCall(kService, kPath, kInterface, "FixSelection");
        plain << QString::fromStdString(directionName(request));
        reply = bus.call(plain, QDBus::Block, kCallTimeoutMs);
    }
    // Exactly two arguments are required, since at(0) and at(1) below need both to exist.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2) {
        say("the GNOME Shell extension did not fix the selection: " +
            (reply.type() == QDBusMessage::ErrorMessage
                 ? reply.errorMessage().toStdString()
                 : std::string("its answer was not understood")));
        return 1;
    }
    const std::string message = reply.arguments().at(1).toString().toStdString();
    const auto outcome = outcomeNamed(reply.arguments().at(0).toString().toStdString());
    // Said before the outcome is checked, so the extension's own words reach the user even with an
    // unknown outcome.
    if (!message.empty()) {
        say(message);
    }
    if (!outcome) {
        say("the GNOME Shell extension answered with an outcome this program does not know");
        return 1;
    }
    return exitStatusOf(*outcome);
}

std::shared_ptr<KeyboardLayouts> GnomeShellPlatform::keyboardLayouts(std::string& whyNone) const {
    (void)whyNone;
    // Answered by the extension at once, or not at all.
    return std::make_shared<ShellInputSources>(std::chrono::milliseconds(1000));
}

// Refuses whatever the hotkey, in line with holdsHotkeys() being false; the caller gets null and
// the reason in `error`.
std::unique_ptr<SessionHotkey> GnomeShellPlatform::holdHotkey(const Hotkey& hotkey,
                                                              std::string& error) {
    (void)hotkey;
    error = "GNOME Shell lends no program a key of the whole session: its "
            "extension " SORVIKEN_GNOME_EXTENSION_UUID
            " holds the key that fixes the selection (Pause unless its settings say otherwise); "
            "enable it with `gnome-extensions enable " SORVIKEN_GNOME_EXTENSION_UUID "`";
    return nullptr;
}

std::vector<std::string> GnomeShellPlatform::hotkeySettingsCommand() const {
    return {"gnome-extensions", "prefs", SORVIKEN_GNOME_EXTENSION_UUID};
}

} // namespace sorviken::desktop::gnome
