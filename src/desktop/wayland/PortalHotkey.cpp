#include "PortalHotkey.h"

#include "Messages.h"
#include "PortalRequest.h"
#include "PortalTrigger.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QList>

#include <optional>

namespace sorviken::desktop::wayland {

// One shortcut as the portal takes and returns them, (sa{sv}).
struct PortalShortcut {
    QString id;
    QVariantMap properties;
};

QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut) {
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut) {
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

} // namespace sorviken::desktop::wayland

Q_DECLARE_METATYPE(sorviken::desktop::wayland::PortalShortcut)

namespace sorviken::desktop::wayland {

namespace {

constexpr char kShortcutsInterface[] = "org.freedesktop.portal.GlobalShortcuts";
constexpr char kSessionInterface[] = "org.freedesktop.portal.Session";
// The same for every run: KDE Plasma, where a program outside a sandbox has
// no app id, files the shortcut under the session's token, and so keeps the
// key the user gave it for the next run.
constexpr char kSessionToken[] = "sorviken";
// What the tray calls the same action.
constexpr char kShortcutDescription[] = "Исправить выделенное";

// The portal may be started by the bus on the first call to it.
constexpr std::chrono::milliseconds kPortalStartLimit = std::chrono::seconds(10);
constexpr std::chrono::milliseconds kSessionLimit = std::chrono::seconds(30);
// A desktop may ask the user in a dialog before it binds a key.
constexpr std::chrono::milliseconds kBindLimit = std::chrono::minutes(2);
constexpr int kCloseLimitMs = 2000;

QDBusMessage portalCall(const char* method) {
    return QDBusMessage::createMethodCall(
        QString::fromLatin1(kPortalService), QString::fromLatin1(kPortalPath),
        QString::fromLatin1(kShortcutsInterface), QString::fromLatin1(method));
}

// Whether the bus has the portal with its GlobalShortcuts interface: the
// interface's version is a property every implementation has.
bool offersGlobalShortcuts(QDBusConnection& bus) {
    QDBusMessage get = QDBusMessage::createMethodCall(
        QString::fromLatin1(kPortalService), QString::fromLatin1(kPortalPath),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QString::fromLatin1(kShortcutsInterface) << QStringLiteral("version");
    const QDBusMessage reply =
        bus.call(get, QDBus::Block, static_cast<int>(kPortalStartLimit.count()));
    return reply.type() == QDBusMessage::ReplyMessage;
}

std::string seconds(std::chrono::milliseconds limit) {
    return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(limit).count()) + " s";
}

// What is said of an answer that is not a grant; empty for a grant.
std::string refusalOf(const PortalAnswer& answer, const std::string& asked,
                      std::chrono::milliseconds limit) {
    const std::string portal = "the desktop's GlobalShortcuts portal";
    switch (answer.outcome) {
    case PortalAnswer::Outcome::CallFailed:
        return portal + " failed to " + asked + ": " + answer.error.toStdString();
    case PortalAnswer::Outcome::NoAnswer:
        return portal + " did not answer within " + seconds(limit) + " when asked to " + asked;
    case PortalAnswer::Outcome::Answered:
        break;
    }
    if (answer.code == 0) {
        return {};
    }
    if (answer.code == 1) {
        return "the request to " + asked + " was cancelled";
    }
    return portal + " refused to " + asked;
}

QString pathIn(const QVariant& value) {
    // The session's handle comes as a string from some portals and as an
    // object path from others.
    if (value.userType() == qMetaTypeId<QDBusObjectPath>()) {
        return value.value<QDBusObjectPath>().path();
    }
    return value.toString();
}

// Our shortcut among those an answer lists as bound.
std::optional<PortalShortcut> shortcutIn(const QVariantMap& results) {
    const QVariant listed = results.value(QStringLiteral("shortcuts"));
    if (!listed.canConvert<QDBusArgument>()) {
        return std::nullopt;
    }
    for (const PortalShortcut& shortcut : qdbus_cast<QList<PortalShortcut>>(listed)) {
        if (shortcut.id == QString::fromLatin1(kFixSelectionShortcut)) {
            return shortcut;
        }
    }
    return std::nullopt;
}

} // namespace

PortalHotkey::PortalHotkey(QDBusConnection bus, QString session, std::string keyText)
    : bus_(std::move(bus)), session_(std::move(session)), keyText_(std::move(keyText)) {}

PortalHotkey::~PortalHotkey() {
    if (open_) {
        bus_.call(QDBusMessage::createMethodCall(QString::fromLatin1(kPortalService), session_,
                                                 QString::fromLatin1(kSessionInterface),
                                                 QStringLiteral("Close")),
                  QDBus::Block, kCloseLimitMs);
    }
}

bool PortalHotkey::follow() {
    const QString service = QString::fromLatin1(kPortalService);
    return bus_.connect(service, QString::fromLatin1(kPortalPath),
                        QString::fromLatin1(kShortcutsInterface), QStringLiteral("Activated"), this,
                        SLOT(activated(QDBusMessage))) &&
           bus_.connect(service, session_, QString::fromLatin1(kSessionInterface),
                        QStringLiteral("Closed"), this, SLOT(sessionClosed()));
}

void PortalHotkey::activated(const QDBusMessage& signal) {
    const QList<QVariant> arguments = signal.arguments();
    // Every session of the portal's is told on the same object.
    if (arguments.size() < 2 || pathIn(arguments.at(0)) != session_ ||
        arguments.at(1).toString() != QString::fromLatin1(kFixSelectionShortcut)) {
        return;
    }
    emit pressed();
}

void PortalHotkey::sessionClosed() {
    open_ = false;
    say("the desktop's GlobalShortcuts portal ended the session that held " + keyText_ +
        ": the key no longer fixes the selection; quit this program (\"Выход\" in its tray "
        "icon's menu) and start it again to ask for the key anew");
}

std::unique_ptr<PortalHotkey> PortalHotkey::hold(const Hotkey& hotkey, std::string& refusal) {
    refusal.clear();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !offersGlobalShortcuts(bus)) {
        return nullptr;
    }
    const QString trigger = QString::fromStdString(portalTrigger(hotkey));
    if (trigger.isEmpty()) {
        refusal = hotkey.text + " cannot be written as a shortcut for the desktop's portal";
        return nullptr;
    }
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();

    const PortalShortcut wanted{
        QString::fromLatin1(kFixSelectionShortcut),
        {{QStringLiteral("description"), QString::fromUtf8(kShortcutDescription)},
         {QStringLiteral("preferred_trigger"), trigger}}};
    const QVariant shortcuts = QVariant::fromValue(QList<PortalShortcut>{wanted});
    QString handleToken = portalToken();
    QDBusMessage create = portalCall("CreateSession");
    create << QVariantMap{
        {QStringLiteral("handle_token"), handleToken},
        {QStringLiteral("session_handle_token"), QString::fromLatin1(kSessionToken)},
        {QStringLiteral("shortcuts"), shortcuts}};
    const PortalAnswer created = askPortal(bus, create, handleToken, kSessionLimit);
    refusal = refusalOf(created, "open a session for the key " + hotkey.text, kSessionLimit);
    if (!refusal.empty()) {
        return nullptr;
    }
    const QString session = pathIn(created.results.value(QStringLiteral("session_handle")));
    if (session.isEmpty()) {
        refusal = "the desktop's GlobalShortcuts portal opened a session for the key without "
                  "naming it";
        return nullptr;
    }

    // From here on, the session is closed again if the key is not granted.
    std::unique_ptr<PortalHotkey> held(new PortalHotkey(bus, session, hotkey.text));
    if (!held->follow()) {
        refusal = "the presses of the key cannot be listened for on the session bus: " +
                  bus.lastError().message().toStdString();
        return nullptr;
    }

    // KDE Plasma 5.27 binds the shortcuts given with the session, and its
    // BindShortcuts only opens the desktop's settings: where the session
    // holds ours already, the desktop is not asked again.
    std::optional<PortalShortcut> ours = shortcutIn(created.results);
    if (!ours) {
        handleToken = portalToken();
        QDBusMessage bind = portalCall("BindShortcuts");
        bind << QVariant::fromValue(QDBusObjectPath(session)) << shortcuts << QString()
             << QVariantMap{{QStringLiteral("handle_token"), handleToken}};
        const PortalAnswer bound = askPortal(bus, bind, handleToken, kBindLimit);
        refusal = refusalOf(bound, "bind the key " + hotkey.text, kBindLimit);
        if (!refusal.empty()) {
            return nullptr;
        }
        ours = shortcutIn(bound.results);
    }
    if (!ours) {
        refusal =
            "the desktop's GlobalShortcuts portal bound no shortcut for the key " + hotkey.text;
        return nullptr;
    }
    // The desktop keeps the key the user gave the shortcut on an earlier
    // run, which may be another one or none: its word for the key says.
    const QString triggerKey = QStringLiteral("trigger_description");
    if (ours->properties.contains(triggerKey)) {
        const std::string description = ours->properties.value(triggerKey).toString().toStdString();
        say(description.empty()
                ? "the desktop holds the shortcut \"" + std::string(kShortcutDescription) +
                      "\" with no key; give it one in the desktop's shortcut settings"
                : "the desktop holds the shortcut \"" + std::string(kShortcutDescription) +
                      "\" on the key it calls " + description +
                      " (its shortcut settings change it)");
    }
    return held;
}

} // namespace sorviken::desktop::wayland
