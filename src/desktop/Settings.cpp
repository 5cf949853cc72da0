/*
 * Turns the settings file into a DesktopSettings and back, and lays those choices under what the
 * command line gave. Reading starts from the defaults and overwrites one field at a time, so a bad
 * value costs that one choice and adds a warning. Writing runs the same read first, because a file
 * that was refused there must not be replaced. A fix run goes from currentSettings through
 * readSettings, and withSettings then fills the choices the request left open.
 */
#include "Settings.h"

#include "ApplicationIdentity.h"
#include "DirectionOptions.h"
#include "Hotkey.h"
#include "UserList.h"
#include "WindowClass.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QStringList>

#include <algorithm>

namespace sorviken::desktop {

namespace {

QString qtKey(const char* key) {
    return QString::fromLatin1(key);
}

// "yes"/"no" as QSettings writes a bool ("true"/"false"), and the other
// spellings people write by hand; none for anything else.
std::optional<bool> switchOf(const QVariant& value) {
    // Blanks around the word and its case do not count: " On " is read as true, while "2" or an
    // empty value is neither and gives none.
    const QString text = value.toString().trimmed().toLower();
    if (text == u"true" || text == u"1" || text == u"yes" || text == u"on") {
        return true;
    }
    if (text == u"false" || text == u"0" || text == u"no" || text == u"off") {
        return false;
    }
    return std::nullopt;
}

// A value that QSettings read as something other than one line of text: a
// list (a comma in it), a byte array, a size.
bool isPlainText(const QVariant& value) {
    return value.typeId() == QMetaType::QString;
}

} // namespace

// The folder holds more than settings.conf: the settings window keeps the user's two word lists
// beside it.
std::filesystem::path settingsFolder(Environment environment) {
    return configHome(environment) / kApplicationId;
}

std::filesystem::path settingsFilePath(Environment environment) {
    return settingsFolder(environment) / "settings.conf";
}

std::string directionSpelling(bool automatic, Direction direction) {
    for (const DirectionOption& option : kDirectionOptions) {
        // With `automatic` set the direction is not compared, since it has no say then: (true,
        // EngRus) is spelled as the automatic option is. Without it both fields must match.
        if (option.automatic == automatic && (automatic || option.direction == direction)) {
            return std::string(option.name);
        }
    }
    // Reached when no option matches the pair, so that the file still gets a word that names a
    // choice.
    return "auto";
}

// None shares the title of Full. The two arrow titles are the same in every language; the others
// go through the translator.
QString directionTitle(bool automatic, Direction direction) {
    if (automatic) {
        return QCoreApplication::translate("Direction", "automatic");
    }
    switch (direction) {
    case Direction::EngRus:
        return QStringLiteral("ENG -> RUS");
    case Direction::RusEng:
        return QStringLiteral("RUS -> ENG");
    case Direction::Full:
    case Direction::None:
        break;
    }
    return QCoreApplication::translate("Direction", "full");
}

// The match is exact, case included. readSettings trims the value before it asks but does not
// lower its case, so a spelling in capitals is warned about and the default stays.
std::optional<std::pair<bool, Direction>> directionOfSpelling(std::string_view spelling) {
    for (const DirectionOption& option : kDirectionOptions) {
        if (option.name == spelling) {
            return std::pair{option.automatic, option.direction};
        }
    }
    return std::nullopt;
}

// Never fails as a whole: the result holds usable settings whatever the file was like.
// `notWritable` is set just where the file as a whole was refused; single bad values leave it
// empty, so a later save may replace them.
SettingsRead readSettings(const std::filesystem::path& path) {
    SettingsRead read;
    const std::string where = path.string() + ": ";
    // Checked first by the rules of the user's lists: a pipe, a device or a
    // huge file never reaches the INI reader, which would wait or fill
    // memory on it.
    std::string refused;
    const std::optional<std::string> text = readUserListFile(path, refused);
    if (!text) {
        if (!refused.empty()) {
            read.warnings.push_back(refused + "; the defaults are used");
            read.notWritable = refused;
        }
        // Neither text nor a reason means there is nothing to complain of: the defaults stand
        // without a warning, and writeSettings is free to make the file.
        return read;
    }
    // The text read above served as the check alone; QSettings opens the path again and parses it
    // itself.
    const QSettings file(QFile::decodeName(path.c_str()), QSettings::IniFormat);
    if (file.status() != QSettings::NoError) {
        const std::string reason = where + "not a settings file";
        read.warnings.push_back(reason + "; the defaults are used");
        read.notWritable = reason;
        return read;
    }
    DesktopSettings& settings = read.settings;
    const auto warn = [&](const char* key, const QVariant& value, const std::string& why) {
        // Joined from a list because a value with a comma arrives as one: `hotkey=A,B` is shown
        // whole in the warning, where toString() would give an empty text.
        read.warnings.push_back(where + key + "=" + value.toStringList().join(u',').toStdString() +
                                ": " + why + "; the default is used");
    };

    if (const QVariant value = file.value(qtKey(kHotkeyKey)); value.isValid()) {
        const HotkeyParse parsed = parseHotkey(value.toString().toStdString());
        if (!isPlainText(value) || !parsed.hotkey) {
            warn(kHotkeyKey, value, isPlainText(value) ? parsed.error : "not one key");
        } else if (const auto refusedKey = whyRefusedAsHotkey(*parsed.hotkey)) {
            warn(kHotkeyKey, value, *refusedKey);
        } else {
            // The parsed key's own text is kept, not the spelling found in the file.
            settings.hotkey = parsed.hotkey->text;
        }
    }
    if (const QVariant value = file.value(qtKey(kDirectionKey)); value.isValid()) {
        const auto direction = isPlainText(value)
                                   ? directionOfSpelling(value.toString().trimmed().toStdString())
                                   : std::nullopt;
        if (!direction) {
            warn(kDirectionKey, value, "not one of auto, eng-rus, rus-eng, full");
        } else {
            // Both fields are set together, so a direction from the file cannot end up beside the
            // default `automatic`, which would overrule it.
            std::tie(settings.automatic, settings.direction) = *direction;
        }
    }
    const auto readSwitch = [&](const char* key, bool& into) {
        const QVariant value = file.value(qtKey(key));
        // A missing key is no mistake: the default stays and nothing is said.
        if (!value.isValid()) {
            return;
        }
        // A value this process wrote comes back as it was set, a bool.
        const auto on = isPlainText(value) || value.typeId() == QMetaType::Bool ? switchOf(value)
                                                                                : std::nullopt;
        if (!on) {
            warn(key, value, "not true or false");
        } else {
            into = *on;
        }
    };
    readSwitch(kSwitchLayoutKey, settings.switchLayout);
    readSwitch(kNotifyKey, settings.notifyAfterFix);
    if (const QVariant value = file.value(qtKey(kExcludedProgramsKey)); value.isValid()) {
        // One name alone comes as a string and becomes a list of one. Each name is judged by
        // itself, so a bad one is warned about and left out while the others are kept.
        for (const QString& program : value.toStringList()) {
            const QString name = program.trimmed();
            // A window class or an app id is printable text, never a line
            // break or a control character.
            const bool printable =
                std::all_of(name.begin(), name.end(), [](QChar c) { return c.isPrint(); });
            // Tested before `printable`, which is true of an empty name; a stray comma in the list
            // is passed over without a warning.
            if (name.isEmpty()) {
                continue;
            }
            if (!printable) {
                warn(kExcludedProgramsKey, name, "not a program's class or app id");
                continue;
            }
            settings.excludedPrograms.push_back(name.toStdString());
        }
    }
    return read;
}

bool writeSettings(const std::filesystem::path& path, const DesktopSettings& settings,
                   std::string& error) {
    // Only the refusal matters here. Warnings about single values do not stop the save, which
    // overwrites those values with valid ones.
    const SettingsRead before = readSettings(path);
    if (!before.notWritable.empty()) {
        error = before.notWritable + "; move it away to save the settings";
        return false;
    }
    // A failure is not reported at once: the write below fails if the folder is really missing,
    // and its message then adds this reason.
    std::error_code noFolder;
    std::filesystem::create_directories(path.parent_path(), noFolder);
    QSettings file(QFile::decodeName(path.c_str()), QSettings::IniFormat);
    // Written only whole, through a temporary file renamed over the old one.
    file.setAtomicSyncRequired(true);
    // Only these five keys are set. What else the file holds was loaded by the QSettings object
    // and goes back with them.
    file.setValue(qtKey(kHotkeyKey), QString::fromStdString(settings.hotkey));
    file.setValue(qtKey(kDirectionKey), QString::fromStdString(directionSpelling(
                                            settings.automatic, settings.direction)));
    file.setValue(qtKey(kSwitchLayoutKey), settings.switchLayout);
    file.setValue(qtKey(kNotifyKey), settings.notifyAfterFix);
    QStringList excluded;
    for (const std::string& program : settings.excludedPrograms) {
        excluded.push_back(QString::fromStdString(program));
    }
    file.setValue(qtKey(kExcludedProgramsKey), excluded);
    // Writes now rather than in the destructor, where a failure would come too late for the status
    // check below.
    file.sync();
    if (file.status() != QSettings::NoError) {
        error = path.string() + ": could not be written" +
                (noFolder ? ": " + noFolder.message() : std::string());
        return false;
    }
    return true;
}

bool isExcludedProgram(const DesktopSettings& settings, std::string_view instanceName,
                       std::string_view className) {
    return std::any_of(
        settings.excludedPrograms.begin(), settings.excludedPrograms.end(),
        [&](const std::string& listed) { return namesWindow(listed, instanceName, className); });
}

DesktopRequest withSettings(DesktopRequest request, const DesktopSettings& settings) {
    if (!request.hotkeyGiven) {
        request.hotkey = settings.hotkey;
    }
    // One flag covers both fields. Were they filled separately, a direction given on the command
    // line could be joined with the file's `automatic` and lose its effect.
    if (!request.directionGiven) {
        request.automatic = settings.automatic;
        request.direction = settings.direction;
    }
    if (!request.switchLayoutGiven) {
        request.switchLayout = settings.switchLayout;
    }
    return request;
}

DesktopSettings currentSettings(Environment environment) {
    SettingsRead read = readSettings(settingsFilePath(environment));
    for (const std::string& warning : read.warnings) {
        warnOnce(warning);
    }
    return read.settings;
}

} // namespace sorviken::desktop
