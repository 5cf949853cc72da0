#pragma once

// What the desktop side needs of a window system: fixing the focused
// program's selection, holding a key for the whole session, and reading the
// clipboard without waiting on its owner. Each window system implements it
// in a folder of its own (x11/, wayland/); SessionPlatform.h picks one for
// the session at run time.

#include "ClipboardRead.h"
#include "FixConversion.h"
#include "Hotkey.h"
#include "KeyboardLayouts.h"

#include <QObject>

#include <memory>
#include <string>
#include <vector>

namespace sorviken::desktop {

// A key held for the whole session: only its presses reach the program.
class SessionHotkey : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void pressed();
};

class DesktopPlatform {
public:
    virtual ~DesktopPlatform() = default;

    // The window system, for messages: "X11", "Wayland".
    virtual std::string name() const = 0;

    // Replaces the focused program's selection (or, with nothing selected,
    // the mistyped words before its caret) by its conversion, tells the
    // user what came of it on standard error and returns the exit status
    // (SelectionFix.h). May end the process itself, with that status, when
    // a process of its own stays behind to serve the clipboard.
    virtual int fixSelection(const FixRequest& request) = 0;

    // Whether the window system lends a program a key of the whole session
    // at all (X11 does; Wayland compositors bind keys themselves).
    virtual bool holdsHotkeys() const = 0;
    // Holds `hotkey` for the session, once the window toolkit runs; none,
    // with `error` saying why and what to do instead, where the window
    // system gives no program such a key or another holds it.
    virtual std::unique_ptr<SessionHotkey> holdHotkey(const Hotkey& hotkey, std::string& error) = 0;

    // How the tray's clipboard action reads the clipboard's text away from
    // the event loop; empty where the window toolkit's own clipboard serves.
    virtual ClipboardReader clipboardReader() const = 0;

    // The session's keyboard layouts, which a fix switches to the one the
    // text was meant for; none where the window system gives no program a
    // way to, with `whyNone` saying so for the background program's log.
    virtual std::shared_ptr<KeyboardLayouts> keyboardLayouts(std::string& whyNone) const = 0;

    // The focused program's class or app id, as a list of programs names it
    // (WindowClass.h), for the settings window to offer; empty where the
    // window system does not tell.
    virtual std::string focusedProgram() const { return {}; }

    // Whether fixSelection converts in this process, by the pair that the
    // session's layouts choose (FixRequest::pair); the GNOME extension
    // converts in the shell.
    virtual bool convertsHere() const { return true; }

    // The command that opens where the desktop keeps the key instead of
    // the program (an extension's preferences), for the settings window to
    // offer; empty where the program's own key is the one.
    virtual std::vector<std::string> hotkeySettingsCommand() const { return {}; }
};

} // namespace sorviken::desktop
