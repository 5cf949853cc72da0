#pragma once

// What the user is told after a fix went well: the log line that says what
// was fixed (the selection, the words before the caret, the undo of the
// last fix, the clipboard), and, where the user asked for it, a desktop
// notification with what was converted into what
// (org.freedesktop.Notifications on the session bus; nothing where no
// such service runs).

#include "FixConversion.h"

#include <QObject>
#include <QString>

#include <optional>
#include <string>

namespace sorviken::desktop {

enum class FixKind {
    Selection,   // the focused program's selection
    BeforeCaret, // with nothing selected, the words before its caret
    Undo,        // a second press gave back what the last fix replaced
    Clipboard,   // the tray's clipboard item
};

// What kind of fix `done` was, given the fix remembered before it.
FixKind kindOfFix(const RememberedFix& done, const std::optional<RememberedFix>& before);

// "the selection was fixed", … for the log.
std::string fixStatus(FixKind kind);

// "ghbdtn vbh → привет мир": each side on one line and cut short with an
// ellipsis past `longest` characters, so that a notification stays short.
QString conversionSummary(const std::string& original, const std::string& converted,
                          int longest = 60);

class FixNotifier : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Asks the session's notification service to show the fix, replacing
    // the notice of the fix before it; returns at once, whatever the
    // service does.
    void notify(FixKind kind, const std::string& original, const std::string& converted);

private:
    uint shown_ = 0; // the notice to replace, as the service numbered it
};

} // namespace sorviken::desktop
