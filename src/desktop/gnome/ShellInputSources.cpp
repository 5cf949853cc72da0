/*
 * Both methods make one blocking session-bus call, bounded by timeout_, and keep no result between
 * calls. A bus failure, a timeout or a reply of another shape comes back as nullopt or false, so
 * callers never get a half-read list.
 */
#include "ShellInputSources.h"

#include "ShellBus.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>

namespace sorviken::desktop::gnome {

std::optional<SessionLayouts> ShellInputSources::read() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return std::nullopt;
    }
    const QDBusMessage reply =
        bus.call(QDBusMessage::createMethodCall(kShellService, kShellPath, kShellInterface,
                                                QStringLiteral("InputSources")),
                 QDBus::Block, int(timeout_.count()));
    // Qt leaves an array of structures packed in a QDBusArgument, while a plain D-Bus int32
    // arrives as an Int.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2 ||
        !reply.arguments().at(0).canConvert<QDBusArgument>() ||
        reply.arguments().at(1).metaType().id() != QMetaType::Int) {
        return std::nullopt;
    }
    // Const selects QDBusArgument's reading overloads of beginArray and beginStructure; the
    // non-const ones are for writing.
    const QDBusArgument sources = reply.arguments().at(0).value<QDBusArgument>();
    if (sources.currentSignature() != QStringLiteral("a(ss)")) {
        return std::nullopt;
    }
    SessionLayouts session;
    sources.beginArray();
    while (!sources.atEnd()) {
        QString id;
        QString name;
        sources.beginStructure();
        sources >> id >> name;
        sources.endStructure();
        session.layouts.push_back({id.toStdString(), name.toStdString()});
    }
    sources.endArray();
    const int active = reply.arguments().at(1).toInt();
    // With two layouts only 0 and 1 pass; an empty list fails for every index.
    if (active < 0 || std::size_t(active) >= session.layouts.size()) {
        return std::nullopt;
    }
    session.active = std::size_t(active);
    return session;
}

bool ShellInputSources::activate(std::size_t index) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusMessage call = QDBusMessage::createMethodCall(kShellService, kShellPath, kShellInterface,
                                                       QStringLiteral("ActivateInputSource"));
    // The cast fixes the argument's D-Bus type as uint32, whatever the width of size_t.
    call << uint(index);
    const QDBusMessage reply = bus.call(call, QDBus::Block, int(timeout_.count()));
    return reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 1 &&
           reply.arguments().front().toBool();
}

} // namespace sorviken::desktop::gnome
