#include "KWinLayouts.h"

#include "SessionBus.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusSignature>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>

namespace sorviken::desktop::wayland {

namespace {

const QString kService = QStringLiteral("org.kde.keyboard");
const QString kPath = QStringLiteral("/Layouts");
const QString kInterface = QStringLiteral("org.kde.KeyboardLayouts");

std::unique_ptr<QCoreApplication> applicationForTheBus() {
    static int argc = 1;
    static char name[] = "sorviken";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() != nullptr) {
        return nullptr;
    }
    // A fix in a session without a bus asks none to start for it.
    neverStartASessionBus();
    return std::make_unique<QCoreApplication>(argc, argv);
}

// Qt registers its D-Bus types lazily, on the bus's own thread: a reply
// read meanwhile on this one can meet a type not yet there (QTBUG-108822),
// and Qt then warns on standard error, which the user reads as what the
// fix said. Seen once under load, on an error reply.
void registerBusTypes() {
    qRegisterMetaType<QDBusArgument>();
    qRegisterMetaType<QDBusObjectPath>();
    qRegisterMetaType<QDBusSignature>();
    qRegisterMetaType<QDBusVariant>();
    qRegisterMetaType<QDBusUnixFileDescriptor>();
    qRegisterMetaType<QDBusMessage>();
    qRegisterMetaType<QDBusError>();
}

// The answer's arguments where KWin answered in time; none otherwise.
std::optional<QList<QVariant>> call(const QString& method, const QList<QVariant>& arguments,
                                    std::chrono::milliseconds timeout) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return std::nullopt;
    }
    QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    message.setArguments(arguments);
    const QDBusMessage reply = bus.call(message, QDBus::Block, int(timeout.count()));
    if (reply.type() != QDBusMessage::ReplyMessage) {
        return std::nullopt;
    }
    return reply.arguments();
}

} // namespace

std::shared_ptr<KWinLayouts> KWinLayouts::onSessionBus(std::chrono::milliseconds timeout) {
    auto application = applicationForTheBus();
    registerBusTypes();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(kService)) {
        return nullptr;
    }
    return std::shared_ptr<KWinLayouts>(new KWinLayouts(std::move(application), timeout));
}

KWinLayouts::KWinLayouts(std::unique_ptr<QCoreApplication> application,
                         std::chrono::milliseconds timeout)
    : application_(std::move(application)), timeout_(timeout) {}

KWinLayouts::~KWinLayouts() = default;

std::optional<SessionLayouts> KWinLayouts::read() {
    const auto list = call(QStringLiteral("getLayoutsList"), {}, timeout_);
    const auto active = call(QStringLiteral("getLayout"), {}, timeout_);
    if (!list || !active || list->size() != 1 || active->size() != 1 ||
        !list->front().canConvert<QDBusArgument>() ||
        active->front().metaType().id() != QMetaType::UInt) {
        return std::nullopt;
    }
    // a(sss): each layout's short name ("us"), its label, its long name
    // ("English (US)").
    const QDBusArgument layouts = list->front().value<QDBusArgument>();
    if (layouts.currentSignature() != QStringLiteral("a(sss)")) {
        return std::nullopt;
    }
    SessionLayouts session;
    layouts.beginArray();
    while (!layouts.atEnd()) {
        QString shortName;
        QString label;
        QString longName;
        layouts.beginStructure();
        layouts >> shortName >> label >> longName;
        layouts.endStructure();
        session.layouts.push_back({shortName.toStdString(), longName.toStdString()});
    }
    layouts.endArray();
    session.active = active->front().toUInt();
    if (session.active >= session.layouts.size()) {
        return std::nullopt;
    }
    return session;
}

bool KWinLayouts::activate(std::size_t index) {
    const auto answer =
        call(QStringLiteral("setLayout"), {QVariant::fromValue(uint(index))}, timeout_);
    return answer && answer->size() == 1 && answer->front().toBool();
}

} // namespace sorviken::desktop::wayland
