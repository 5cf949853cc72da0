/*
 * Reads the settings once at construction, then turns file-system notices into later reads. Each
 * notice starts one shared timer; when it runs out, the file is read again, and listeners hear of
 * it only if the result differs from the settings kept in memory.
 */
#include "SettingsWatch.h"

#include "Messages.h"

#include <QFile>

namespace sorviken::desktop {

namespace {

constexpr int kSettleMilliseconds = 150;

void sayWarnings(const SettingsRead& read) {
    for (const std::string& warning : read.warnings) {
        say(warning);
    }
}

} // namespace

SettingsWatch::SettingsWatch(std::filesystem::path path, QObject* parent)
    : QObject(parent), path_(std::move(path)) {
    const SettingsRead read = readSettings(path_);
    sayWarnings(read);
    current_ = read.settings;
    // The folder may not exist yet: it is made, so that the first settings
    // written are seen too.
    std::error_code ignored;
    std::filesystem::create_directories(path_.parent_path(), ignored);
    watchPaths();
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMilliseconds);
    connect(&settle_, &QTimer::timeout, this, &SettingsWatch::reread);
    // Starting a running timer begins its wait again: notices at 0, 100 and 200 ms give a single
    // read at about 350 ms.
    const auto soon = [this] { settle_.start(); };
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, soon);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, soon);
}

void SettingsWatch::watchPaths() {
    const QString folder = QFile::decodeName(path_.parent_path().c_str());
    const QString file = QFile::decodeName(path_.c_str());
    if (!watcher_.directories().contains(folder)) {
        watcher_.addPath(folder);
    }
    if (!watcher_.files().contains(file) && QFile::exists(file)) {
        watcher_.addPath(file);
    }
}

void SettingsWatch::reread() {
    // The watcher drops a file that was renamed over or deleted, so the path is added again before
    // reading; a write after that starts the timer anew.
    watchPaths();
    const SettingsRead read = readSettings(path_);
    if (read.settings == current_) {
        return;
    }
    sayWarnings(read);
    current_ = read.settings;
    emit changed(current_);
}

} // namespace sorviken::desktop
