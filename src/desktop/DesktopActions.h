#pragma once

// What the hotkey and the tray's items do, in one place: fixing the
// selection (by a run of this program with --fix-selection, one at a time),
// fixing the clipboard's text in place (read away from the event loop where
// the window system allows), opening the window, the autostart entry, and
// quitting without cutting a running fix short. The tray menu only shows
// them; the hotkey only triggers one.

#include "ClipboardRead.h"
#include "ClipboardReadTask.h"
#include "DesktopCommandLine.h"
#include "FixConversion.h"
#include "FixNotice.h"
#include "KeyboardLayouts.h"

#include <QElapsedTimer>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace sorviken::desktop {

class DesktopActions : public QObject {
    Q_OBJECT

public:
    // `clipboardReader`: how the clipboard's text is read away from the
    // event loop; empty, through the toolkit's clipboard.
    DesktopActions(const DesktopRequest& request, ClipboardReader clipboardReader,
                   std::function<void()> openWindow, QObject* parent = nullptr);
    ~DesktopActions() override;

    // "Исправить выделенное" and the hotkey. A press while a fix runs, or
    // the key's auto-repeat, starts no second one.
    void fixSelection();
    // "Исправить буфер обмена": the clipboard's text converted in place. An
    // owner that does not answer in time leaves the clipboard as it was.
    void fixClipboard();
    void openWindow();
    // "Запускать при входе": false, once told why, when the entry could not
    // be written or removed.
    bool setAutostart(bool enabled);
    bool autostartEnabled() const;
    // "Выход": a fix that runs is asked to end (SIGTERM) and waited for, so
    // that it puts the clipboard back, before the program quits.
    void quit();

    bool readingClipboard() const { return clipboardRead_ != nullptr; }

    // The command that fixes the selection: this program with
    // --fix-selection unless a test gives its own.
    void setFixCommand(const QString& program, const QStringList& arguments);
    // The clipboard's reader and its time limit, for tests.
    void setClipboardReader(ClipboardReader reader, std::chrono::milliseconds limit);
    // The session's layouts, switched after the clipboard action converted
    // its text; none: left alone. The fix of the selection switches them
    // itself.
    void setKeyboardLayouts(std::shared_ptr<KeyboardLayouts> layouts);
    // The direction and the layout switch of the fixes from now on, as the
    // settings file changed them; a fix that runs keeps its own.
    void setChoices(const DesktopRequest& request);
    // Whether each fix that went well shows a desktop notification.
    void setNotifyAfterFix(bool notify) { notifyAfterFix_ = notify; }
    const DesktopRequest& choices() const { return request_; }

signals:
    // Told the user, on standard error already; for the tray's balloon.
    void told(const QString& message, bool isError);
    // The clipboard action started or finished reading.
    void clipboardReadChanged(bool reading);

private:
    void tell(const QString& message, bool isError);
    void reportDone(FixKind kind, const std::string& original, const std::string& converted);
    std::vector<std::string> backgroundCommand() const;
    void finishFixing();
    void finishClipboardRead(ClipboardRead read);
    void replaceClipboardText(QString text);

    DesktopRequest request_;
    std::function<void()> openWindow_;
    QString fixProgram_;
    QStringList fixArguments_;
    bool customFixCommand_ = false;
    bool notifyAfterFix_ = false;
    FixNotifier notifier_;
    std::unique_ptr<QProcess> fixing_;
    ClipboardReader clipboardReader_;
    std::chrono::milliseconds clipboardLimit_;
    std::unique_ptr<ClipboardReadTask> clipboardRead_;
    std::shared_ptr<KeyboardLayouts> layouts_;
    // The last fix of the selection, for a moment: a second press over
    // what it produced gives back what was there. In memory only.
    std::optional<RememberedFix> lastFix_;
    QElapsedTimer lastFixAt_;
};

} // namespace sorviken::desktop
