#pragma once

// The settings file as it changes: the settings window replaces it whole
// (a new file renamed over the old one), and a user may edit it by hand.
// The folder is watched as well as the file, since a replaced file is a
// new one that a watch on the old one never sees.

#include "Settings.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include <filesystem>

namespace sorviken::desktop {

class SettingsWatch : public QObject {
    Q_OBJECT

public:
    // Reads the file at once; `current()` is what it said.
    explicit SettingsWatch(std::filesystem::path path, QObject* parent = nullptr);

    const DesktopSettings& current() const { return current_; }

signals:
    // The file says something else now; each warning was said already.
    void changed(const DesktopSettings& settings);

private:
    void reread();
    void watchPaths();

    std::filesystem::path path_;
    DesktopSettings current_;
    QFileSystemWatcher watcher_;
    // Changes come in bursts (a write, a rename): read once they settle.
    QTimer settle_;
};

} // namespace sorviken::desktop
