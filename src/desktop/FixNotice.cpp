/*
 * Sorts a finished fix into a kind, words it for the log and for the user, and sends the user's
 * wording to the notification service over D-Bus. The kind picks both the untranslated log line
 * and the translated title. The id in the service's reply is kept and goes into the next call, so
 * a later notice can take the place of an earlier one.
 */
#include "FixNotice.h"

#include "ApplicationIdentity.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace sorviken::desktop {

// An undo is the remembered fix with its texts swapped in the same place: "ghbdtn" made "привет",
// and now "привет" made "ghbdtn". This is tested first, since an undo may carry lineBefore too.
FixKind kindOfFix(const RememberedFix& done, const std::optional<RememberedFix>& before) {
    if (before && done.original == before->converted && done.converted == before->original &&
        done.place == before->place) {
        return FixKind::Undo;
    }
    // Presence counts, not content: an empty lineBefore still means the words before the caret.
    return done.lineBefore ? FixKind::BeforeCaret : FixKind::Selection;
}

std::string fixStatus(FixKind kind) {
    switch (kind) {
    case FixKind::Selection:
        return "the selection was fixed";
    case FixKind::BeforeCaret:
        return "the words before the caret were fixed";
    case FixKind::Undo:
        return "the last fix was undone";
    case FixKind::Clipboard:
        return "the clipboard's text was fixed";
    }
    return {};
}

namespace {

QString oneShortLine(const std::string& utf8, int longest) {
    QString text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size())).simplified();
    if (text.size() > longest) {
        // Not between the two halves of a character beyond the BMP.
        qsizetype cut = longest;
        // With longest 60, a low half at index 60 has its high half at 59, so the cut moves to 59
        // and drops both.
        if (text.at(cut).isLowSurrogate()) {
            --cut;
        }
        text = text.left(cut) + QChar(0x2026);
    }
    return text;
}

QString noticeTitle(FixKind kind) {
    switch (kind) {
    case FixKind::Selection:
        return QCoreApplication::translate("FixNotice", "The selection was fixed");
    case FixKind::BeforeCaret:
        return QCoreApplication::translate("FixNotice", "The words before the caret were fixed");
    case FixKind::Undo:
        return QCoreApplication::translate("FixNotice", "The last fix was undone");
    case FixKind::Clipboard:
        return QCoreApplication::translate("FixNotice", "The clipboard was fixed");
    }
    return {};
}

} // namespace

QString conversionSummary(const std::string& original, const std::string& converted, int longest) {
    return oneShortLine(original, longest) + QString::fromUtf8(" → ") +
           oneShortLine(converted, longest);
}

void FixNotifier::notify(FixKind kind, const std::string& original, const std::string& converted) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QString::fromUtf8(kApplicationId));
    // A fix is a passing event: no sound, not kept in the history.
    hints.insert(QStringLiteral("transient"), true);
    // The service expects a byte here, so a plain int would go out as the wrong D-Bus type.
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar(0)));
    // Notify takes its arguments by position; shown_ is 0 at first, which asks for a new notice.
    call << QString::fromUtf8(kApplicationTitle) << shown_ << QString::fromUtf8(kApplicationId)
         << noticeTitle(kind) << conversionSummary(original, converted) << QStringList() << hints
         << 4000;
    // Never waited for: a service that hangs must not hold the next fix.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        const QDBusPendingReply<uint> reply = *w;
        if (!reply.isError()) {
            shown_ = reply.value();
        }
        w->deleteLater();
    });
}

} // namespace sorviken::desktop
