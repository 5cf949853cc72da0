/*
 * Turns the command line into one DesktopRequest and writes the usage, help and version texts.
 * readDesktopRequest splits the arguments into long options, which getopt_long reads, and the
 * rest, which is kept in order for Qt. What getopt_long finds is gathered in a Given; decide then
 * checks the combination and fills the request. A wrong command line comes back as a request with
 * the action Refuse and the reason in error, and nothing is printed here. The parsing uses
 * getopt's global variables, so two threads must not run it at the same time.
 */
#include "DesktopCommandLine.h"

#include "ApplicationIdentity.h"
#include "DirectionOptions.h"
#include "Implementations.h"

#include <getopt.h>

#include <optional>
#include <string_view>

namespace sorviken::desktop {

namespace {

// The directions take the ids from kFirstDirection on, one for each row of
// kDirectionOptions.
enum OptionId : int {
    // Ids from 1000 up stay clear of '?' and ':', the characters getopt_long returns for a refused
    // option, so those reach the default case of the switch. kFirstDirection has to stay last: it
    // is 1009 here, and an id added after it would collide with that of a direction row.
    kFixSelection = 1000,
    kBackground,
    kHotkey,
    kNoLayoutSwitch,
    kSettings,
    kPause,
    kResume,
    kHelp,
    kVersion,
    kFirstDirection,
};

std::vector<option> longOptions() {
    std::vector<option> options = {
        {"fix-selection", no_argument, nullptr, kFixSelection},
        {"background", no_argument, nullptr, kBackground},
        {"hotkey", required_argument, nullptr, kHotkey},
        {"no-layout-switch", no_argument, nullptr, kNoLayoutSwitch},
        {"settings", no_argument, nullptr, kSettings},
        {"pause", no_argument, nullptr, kPause},
        {"resume", no_argument, nullptr, kResume},
        {"help", no_argument, nullptr, kHelp},
        {"version", no_argument, nullptr, kVersion},
    };
    // The rows go in by their order in kDirectionOptions, because readDesktopRequest gets the row
    // back by subtracting kFirstDirection: id 1011 is row 2. getopt_long reads the names as C
    // strings, and data() adds no terminator, so the names in that table must end in a null
    // character.
    for (std::size_t row = 0; row < kDirectionOptions.size(); ++row) {
        options.push_back({kDirectionOptions[row].name.data(), no_argument, nullptr,
                           kFirstDirection + static_cast<int>(row)});
    }
    // getopt_long is given no count of rows; this row of nulls ends the table for it, and for
    // matchesOf too.
    options.push_back({nullptr, 0, nullptr, 0});
    return options;
}

// The options that `--name` (or `--name=value`) stands for under
// getopt_long's rule: the one of that exact name, else every one that the
// name begins.
std::vector<const option*> matchesOf(const std::vector<option>& options,
                                     std::string_view argument) {
    // Takes off the dashes and a value, so --hotkey=F5 is looked up as hotkey. substr throws for
    // an argument shorter than two characters, hence callers pass what isLongOption has accepted.
    std::string_view name = argument.substr(2);
    name = name.substr(0, name.find('='));
    std::vector<const option*> matches;
    for (const option& candidate : options) {
        if (candidate.name == nullptr) {
            break;
        }
        const std::string_view candidateName = candidate.name;
        // An exact name wins even if it also begins a longer one, and the partial matches
        // collected so far are dropped.
        if (candidateName == name) {
            return {&candidate};
        }
        if (candidateName.starts_with(name)) {
            matches.push_back(&candidate);
        }
    }
    return matches;
}

// A bare -- does not count: it ends the options and is handled before this is asked.
bool isLongOption(std::string_view argument) {
    return argument.size() > 2 && argument.starts_with("--");
}

// Whether the argument after `argument` is its value: `--hotkey KEYS`.
bool takesTheNextArgument(const std::vector<option>& options, std::string_view argument) {
    // Has to agree with getopt_long, so that a separate value follows its option instead of being
    // sent to Qt. An ambiguous name claims no value, since it will be refused, and --hotkey=F5
    // carries its own.
    const auto matches = matchesOf(options, argument);
    return matches.size() == 1 && matches.front()->has_arg == required_argument &&
           argument.find('=') == std::string_view::npos;
}

// The reason getopt_long gives for an option it refuses, in its words.
std::string whyRefused(const std::vector<option>& options, std::string_view argument) {
    const auto matches = matchesOf(options, argument);
    if (matches.empty()) {
        return "unrecognized option '" + std::string(argument) + "'";
    }
    if (matches.size() > 1) {
        std::string reason = "option '" + std::string(argument.substr(0, argument.find('='))) +
                             "' is ambiguous; possibilities:";
        for (const option* match : matches) {
            reason += " '--" + std::string(match->name) + "'";
        }
        return reason;
    }
    // With one match left, the table tells what went wrong: an option without a value was given
    // one, as in --background=1, and one that needs a value came without it. The message uses the
    // full name, even for an abbreviation.
    const std::string name = "--" + std::string(matches.front()->name);
    if (matches.front()->has_arg == no_argument) {
        return "option '" + name + "' doesn't allow an argument";
    }
    return "option '" + name + "' requires an argument";
}

// Starts from a fresh request, so nothing gathered before the error, Qt's arguments included, goes
// along with it.
DesktopRequest refuse(std::string error) {
    DesktopRequest request;
    request.action = DesktopRequest::Action::Refuse;
    request.error = std::move(error);
    return request;
}

const std::string kHotkeyExample = "e.g. --hotkey \"Ctrl+Shift+K\"";

// What the options given ask for, once each was read.
struct Given {
    bool fixSelection = false;
    bool background = false;
    DirectionChoice directions;
    // No value means the option was not given; an empty string means it was given with an empty
    // key, which decide refuses.
    std::optional<std::string> hotkey;
    bool noLayoutSwitch = false;
    // --settings, --pause or --resume: each stands alone.
    std::optional<DesktopRequest::Action> alone;
    std::string aloneName;
};

DesktopRequest decide(const Given& given, std::vector<std::string> toolkitArguments) {
    // Qt's arguments do not count here: with those alone the window still opens.
    const bool anyOption = given.fixSelection || given.background ||
                           given.directions.chosen().has_value() || given.hotkey.has_value() ||
                           given.noLayoutSwitch;
    DesktopRequest request;
    request.toolkitArguments = std::move(toolkitArguments);
    if (given.alone) {
        if (anyOption) {
            return refuse(given.aloneName + " takes no other option");
        }
        request.action = *given.alone;
        // The settings window runs on the toolkit and may take Qt's arguments; --pause and
        // --resume start no toolkit, so a leftover argument is refused.
        if (request.action != DesktopRequest::Action::Settings &&
            !request.toolkitArguments.empty()) {
            return refuse(given.aloneName + " takes no argument '" +
                          request.toolkitArguments.front() + "'");
        }
        return request;
    }
    // The window takes whatever else it is given (Qt's own options), as before.
    if (!anyOption) {
        return request;
    }
    // Equal flags mean both or neither. `--hotkey F5` by itself has both false and is told that a
    // mode is needed.
    if (given.fixSelection == given.background) {
        return refuse(given.fixSelection ? "--fix-selection and --background exclude each other"
                                         : "the options need --fix-selection or --background");
    }
    if (given.fixSelection) {
        if (given.hotkey) {
            return refuse("--hotkey goes with --background");
        }
        if (!request.toolkitArguments.empty()) {
            // Nothing of Qt runs for the fix: such an argument is a mistake.
            return refuse("--fix-selection takes no argument '" + request.toolkitArguments.front() +
                          "'");
        }
        request.action = DesktopRequest::Action::FixSelection;
    } else {
        request.action = DesktopRequest::Action::Background;
    }
    request.direction = given.directions.chosen().value_or(Direction::Full);
    // Words are judged one by one if no direction was chosen, or if the choice itself is the
    // automatic one. In the second case directionGiven is still true, so the choice overrides the
    // settings file.
    request.automatic = !given.directions.chosen() || given.directions.automatic();
    request.switchLayout = !given.noLayoutSwitch;
    request.directionGiven = given.directions.chosen().has_value();
    request.switchLayoutGiven = given.noLayoutSwitch;
    request.hotkeyGiven = given.hotkey.has_value();
    if (request.action == DesktopRequest::Action::FixSelection) {
        return request;
    }
    // The key is passed on as text, without checking that it names a real key. If none was given,
    // the request keeps kDefaultHotkey.
    if (given.hotkey) {
        if (given.hotkey->empty()) {
            return refuse("--hotkey needs a key, " + kHotkeyExample);
        }
        request.hotkey = *given.hotkey;
    }
    return request;
}

} // namespace

DesktopRequest readDesktopRequest(const std::vector<std::string>& arguments) {
    const std::vector<option> options = longOptions();

    // getopt_long would read Qt's single-dash options as clusters of short
    // ones, so it is given only the long options and their values.
    std::vector<std::string> ours = {kProgramName};
    std::vector<std::string> toolkitArguments;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // What follows a bare -- goes to Qt unread, even if it looks like one of our options; the
        // -- itself is dropped.
        if (argument == "--") {
            toolkitArguments.insert(toolkitArguments.end(), arguments.begin() + long(i) + 1,
                                    arguments.end());
            break;
        }
        // Bare words go the same way as single-dash options, so in `-platform NAME` the value
        // stays right behind its option.
        if (!isLongOption(argument)) {
            toolkitArguments.push_back(argument);
            continue;
        }
        // Unknown long options are added too, so that getopt_long refuses them instead of Qt
        // receiving them.
        ours.push_back(argument);
        // A --hotkey at the very end has no value to bring along; getopt_long then reports the
        // missing argument.
        if (takesTheNextArgument(options, argument) && i + 1 < arguments.size()) {
            ours.push_back(arguments[++i]);
        }
    }

    // These pointers, and later optarg, lead into the strings of `ours`, which must not change or
    // grow from here on. The closing null imitates argv and is left out of the count passed to
    // getopt_long.
    std::vector<char*> values;
    for (std::string& argument : ours) {
        values.push_back(argument.data());
    }
    values.push_back(nullptr);

    Given given;
    optind = 0; // a full reset of getopt's state
    opterr = 0; // the reason goes into the request, in getopt's words
    for (;;) {
        // Remembers where the next option stands, for the error message. Before the first call
        // optind is still 0, though reading starts at 1, after the program's name. With --hotkey
        // F5 --bogus the second call starts at 3, the index of --bogus.
        const int before = optind == 0 ? 1 : optind;
        const int id =
            getopt_long(int(values.size() - 1), values.data(), ":", options.data(), nullptr);
        if (id == -1) {
            break;
        }
        // Direction ids have no enumerators of their own, so they are sorted out before the
        // switch.
        if (id >= kFirstDirection) {
            if (!given.directions.take(std::size_t(id - kFirstDirection))) {
                return refuse(given.directions.error());
            }
            continue;
        }
        switch (id) {
        case kFixSelection:
            given.fixSelection = true;
            break;
        case kBackground:
            given.background = true;
            break;
        case kHotkey:
            // The same key may be repeated, but the comparison is by text: Ctrl+K and ctrl+k count
            // as two different hotkeys. optarg is copied into `given`.
            if (given.hotkey && *given.hotkey != optarg) {
                return refuse("only one hotkey can be given, but got " + *given.hotkey + " and " +
                              optarg);
            }
            given.hotkey = optarg;
            break;
        case kNoLayoutSwitch:
            given.noLayoutSwitch = true;
            break;
        case kSettings:
        case kPause:
        case kResume: {
            const auto action = id == kSettings ? DesktopRequest::Action::Settings
                                : id == kPause  ? DesktopRequest::Action::Pause
                                                : DesktopRequest::Action::Resume;
            const std::string name = id == kSettings ? "--settings"
                                     : id == kPause  ? "--pause"
                                                     : "--resume";
            if (given.alone && *given.alone != action) {
                return refuse(given.aloneName + " and " + name + " exclude each other");
            }
            given.alone = action;
            given.aloneName = name;
            break;
        }
        // Returns at once, so later options are not read and decide is not asked: `--help --bogus`
        // shows the help, while `--bogus --help` is refused. --version does the same.
        case kHelp: {
            DesktopRequest help;
            help.action = DesktopRequest::Action::ShowHelp;
            return help;
        }
        case kVersion: {
            DesktopRequest version;
            version.action = DesktopRequest::Action::ShowVersion;
            return version;
        }
        // The leading ':' in the option string makes getopt_long return ':' for a missing value
        // and '?' for its other refusals; both end up here.
        default:
            // The refused option is the one getopt has just stepped over.
            return refuse(whyRefused(options, ours[std::size_t(before)]));
        }
    }
    return decide(given, std::move(toolkitArguments));
}

DesktopRequest readDesktopRequest(int argc, char** argv) {
    std::vector<std::string> arguments;
    // Starts at 1 to leave out the program's name; an argc of 0 gives an empty list.
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(argv[i]);
    }
    return readDesktopRequest(arguments);
}

namespace {

std::string synopsis() {
    const std::string name = kProgramName;
    return "Usage: " + name + " [QT-OPTION...]\n" + "       " + name + " --fix-selection [" +
           directionSynopsis() + "] [--no-layout-switch]\n" + "       " + name + " --background [" +
           directionSynopsis() + "] [--hotkey KEYS] [--no-layout-switch]\n" + "       " + name +
           " --settings | --pause | --resume\n";
}

} // namespace

std::string desktopUsage() {
    return synopsis() + "Try '" + kProgramName + " --help' for more information.\n";
}

std::string desktopHelp() {
    // The raw strings print as they stand, with their line breaks and columns: the break right
    // after the opening gives the blank line below the synopsis. They are interrupted where a
    // computed value goes in.
    return synopsis() + R"(
Convert text typed while the wrong keyboard layout was active, key by key,
into what the same keys give on the other layout: ghbdtn becomes привет,
руддщ becomes hello.

Without options, opens the window: paste the text, choose a direction and
click "Транслировать".

      --fix-selection  replace the selection in the focused program, or with
                       nothing selected the mistyped words before its caret,
                       by its conversion (X11; Wayland compositors with
                       data control, KDE Plasma; GNOME through its Shell
                       extension); each word judged (--auto) unless a
                       direction is given:
)" + directionHelp(8, 25) +
           R"(      --background     no window: a tray icon, and KEYS fix the selection;
                       a second press gives back what the last fix replaced
      --hotkey KEYS    the key for --background, as Qt writes key sequences
                       (default )" +
           kDefaultHotkey + R"(), )" + kHotkeyExample + R"(
      --no-layout-switch
                       leave the keyboard layout as it is after a fix (by
                       default a fix into Cyrillic switches to the
                       session's Russian layout, one into Latin to its US
                       one, and a second press switches back)
      --settings       open the settings window: the hotkey, the direction,
                       the layout switch, start on login, a notification
                       after each fix, programs where the key does nothing,
                       the word lists; saved in
                       )" +
           std::string("~/.config/") + kApplicationId + R"(/settings.conf, which
                       the background program follows at once (the options
                       above override it for one run)
      --pause          the running background program lets its key go
      --resume         and holds it again
      --help           show this help and exit
      --version        show the version and exit

Qt's own options go to Qt: -platform NAME, -style NAME, -name NAME,
-reverse and the others of QApplication.

Exit status: 0 when done, 1 when it could not be done (no graphical session,
nothing selected, the hotkey taken), 2 when the command line is wrong.
)";
}

// The second line names the implementation that converts, as
// sorviken-convert's does.
std::string desktopVersion() {
    return std::string(kProgramName) + " (Сорвикен) " + kApplicationVersion + "\n" +
           "converts through " + implementationInUse().name + "\n";
}

} // namespace sorviken::desktop
