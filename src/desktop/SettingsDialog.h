#pragma once

// The settings window (sorviken --settings, the tray's "Настройки…"): the
// hotkey, captured by pressing it; the direction; the layout switch; start
// on login; a notification after each fix; the programs where the key does
// nothing; the user's word lists of the automatic direction. Saving writes
// the settings file, which a running background program follows at once.

#include "DesktopPlatform.h"
#include "Settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include <filesystem>
#include <memory>
#include <optional>

namespace sorviken::desktop {

// Takes the key combination pressed while it has the focus, in Qt's
// portable key-sequence form; a modifier alone is waited past.
class HotkeyEdit : public QLineEdit {
    Q_OBJECT

public:
    using QLineEdit::QLineEdit;

signals:
    void captured(const QString& hotkey);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Tab and Shift+Tab are keys to capture too while it has the focus;
    // the mouse moves on from it.
    bool focusNextPrevChild(bool) override { return false; }
};

class SettingsDialog : public QDialog {
    Q_OBJECT

public:
    // `platform`: for telling whether the desktop has a key taken and
    // which program has the focus; null where the session has none.
    // `environment`: where the files are.
    SettingsDialog(DesktopPlatform* platform, Environment environment, QWidget* parent = nullptr);

    // Writes what the window shows; false, with the reason shown in a
    // message box, when a file could not be written.
    bool save();
    // The same without the box: why nothing or not all was saved, if so.
    std::optional<QString> saveOrWhyNot();

    // What the window shows now, as the file would hold it.
    DesktopSettings shownSettings() const;

    // The controls, for tests that drive them.
    HotkeyEdit& hotkeyEdit() { return *hotkey_; }
    QLabel& hotkeyMessage() { return *hotkeyMessage_; }
    QComboBox& directionBox() { return *direction_; }
    QLineEdit& programName() { return *programName_; }
    QPushButton& addProgramButton() { return *addProgram_; }
    QListWidget& programList() { return *programs_; }
    QPlainTextEdit& keepWords() { return *keepWords_; }

private:
    void takeHotkey(const QString& hotkey);
    void addProgram();
    void showSettings(const DesktopSettings& settings);

    DesktopPlatform* platform_;
    Environment environment_;
    std::filesystem::path path_;
    // The key the settings held when the window opened: the background
    // program holds it, so it is not "taken".
    std::string savedHotkey_;
    bool hotkeyValid_ = true;
    HotkeyEdit* hotkey_;
    QLabel* hotkeyMessage_;
    QComboBox* direction_;
    QCheckBox* switchLayout_;
    QCheckBox* autostart_;
    QCheckBox* notify_;
    QListWidget* programs_;
    QLineEdit* programName_;
    QPushButton* addProgram_;
    QPlainTextEdit* keepWords_;
    QPlainTextEdit* knownWords_;
    QString keepWordsBefore_;
    QString knownWordsBefore_;
};

// --settings: the window on its own, until it is closed. Needs the
// QApplication.
int runSettingsWindow();

} // namespace sorviken::desktop
