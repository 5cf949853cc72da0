#pragma once

// The user's choices for the desktop side, in one file:
// ~/.config/<application id>/settings.conf, in QSettings' INI form. The
// settings window writes it and the background program follows it as it
// changes; options on the command line override it for one run. Whatever
// the file holds that is missing, unreadable, foreign or wrong is warned
// about and taken as the default, never a crash; keys the program does not
// know are kept as they are when it is written back.

#include "DesktopCommandLine.h"
#include "Direction.h"
#include "UserPaths.h"

#include <QString>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorviken::desktop {

// What the file may say, each with its default.
struct DesktopSettings {
    std::string hotkey = kDefaultHotkey; // Qt's key-sequence form (Hotkey.h)
    bool automatic = true;               // each word judged; else `direction`
    Direction direction = Direction::Full;
    bool switchLayout = true;    // the layout follows a fix (LayoutSwitch.h)
    bool notifyAfterFix = false; // a desktop notification after each fix
    // Programs where the key does nothing, by window class or app id
    // (WindowClass.h), in the user's order.
    std::vector<std::string> excludedPrograms;

    friend bool operator==(const DesktopSettings&, const DesktopSettings&) = default;
};

// The file's keys.
inline constexpr char kHotkeyKey[] = "hotkey";
inline constexpr char kDirectionKey[] = "direction";
inline constexpr char kSwitchLayoutKey[] = "switch-layout";
inline constexpr char kNotifyKey[] = "notify";
inline constexpr char kExcludedProgramsKey[] = "excluded-programs";

std::filesystem::path settingsFolder(Environment environment);
std::filesystem::path settingsFilePath(Environment environment);

struct SettingsRead {
    DesktopSettings settings;
    // One for each thing of the file that was not taken, naming the file.
    std::vector<std::string> warnings;
    // Why the file may not be written back, if it may not: it was there but
    // could not be read (a pipe, a folder, too large, unreadable, not in
    // the INI form), and writing would destroy what it holds.
    std::string notWritable;
};

SettingsRead readSettings(const std::filesystem::path& path);

// Writes every choice into the file, keeping its other keys, in one atomic
// replacement. False with `error` set when the file may not or could not be
// written; then it is as it was.
bool writeSettings(const std::filesystem::path& path, const DesktopSettings& settings,
                   std::string& error);

// The direction as the file and the command line spell it: "auto",
// "eng-rus", "rus-eng", "full"; and back, none for another word.
std::string directionSpelling(bool automatic, Direction direction);
std::optional<std::pair<bool, Direction>> directionOfSpelling(std::string_view spelling);

// The direction as the settings window and the tray name it, in the
// user's language: "automatic", "ENG -> RUS", "RUS -> ENG", "full".
QString directionTitle(bool automatic, Direction direction);

// Whether the key does nothing in the program with these names.
bool isExcludedProgram(const DesktopSettings& settings, std::string_view instanceName,
                       std::string_view className);

// The request with the file's choices in place of those that the command
// line did not give.
DesktopRequest withSettings(DesktopRequest request, const DesktopSettings& settings);

// The settings as a fix run reads them: the file's, with each warning said
// once (UserList.h's warnOnce).
DesktopSettings currentSettings(Environment environment);

} // namespace sorviken::desktop
