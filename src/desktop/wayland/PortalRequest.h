#pragma once

// A call to a desktop portal that answers later, through a Request object
// of its own (org.freedesktop.portal.Request): its Response signal is
// subscribed to before the call, at the path the portal derives from our
// unique name and a token of ours, so that an answer sent at once is not
// missed, and waited for in a local event loop.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <QVariantMap>

#include <chrono>

namespace sorviken::desktop::wayland {

inline constexpr char kPortalService[] = "org.freedesktop.portal.Desktop";
inline constexpr char kPortalPath[] = "/org/freedesktop/portal/desktop";

struct PortalAnswer {
    enum class Outcome {
        Answered, // the Response came: see code and results
        CallFailed,
        NoAnswer,
    };
    Outcome outcome = Outcome::CallFailed;
    // The Response's: 0 done, 1 cancelled by the user, 2 ended otherwise.
    unsigned code = 2;
    QVariantMap results;
    QString error; // why the call failed
};

// A token for a request's or a session's path: unique in this process, and
// only of the characters an object path's element may hold.
QString portalToken();

// Where the portal puts the Request for `token` of the caller `uniqueName`
// (":1.42" gives .../request/1_42/TOKEN).
QString portalRequestPath(const QString& uniqueName, const QString& token);

// Sends `call`, whose options carry `handleToken` as handle_token, and waits
// up to `limit` for its Response; a request left unanswered is closed.
PortalAnswer askPortal(QDBusConnection& bus, const QDBusMessage& call, const QString& handleToken,
                       std::chrono::milliseconds limit);

} // namespace sorviken::desktop::wayland
