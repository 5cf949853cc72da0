/*
 * Turns argv into a CommandLine that says what to do, and builds the texts the program prints
 * about itself. parseCommandLine() first rewrites a --layouts that has no pair, then lets
 * getopt_long walk a copy of the arguments with the table from longOptions(). How the options go
 * together is settled only after the last one is read, since they may come in any order. getopt's
 * state is global, so two threads must not parse at once.
 */
#include "CommandLine.h"

#include "ApplicationIdentity.h"
#include "DirectionOptions.h"
#include "Implementations.h"

#include <getopt.h>

#include <algorithm>
#include <cctype>
#include <optional>

namespace sorviken::cli {

namespace {

// The directions take the ids from kFirstDirection on, one for each row of
// kDirectionOptions.
enum OptionId : int {
    // The ids start far above any character code, so the '?' (63) that getopt_long returns for a
    // mistake is not taken for an option. kFirstDirection must stay last: any id from it on is
    // read as a direction.
    kEncoding = 1000,
    kHelp,
    kVersion,
    kBeforeCaret,
    kNoUserWords,
    kLayouts,
    kFirstDirection,
};

std::vector<option> longOptions() {
    std::vector<option> options;
    for (std::size_t row = 0; row < kDirectionOptions.size(); ++row) {
        // The table keeps only the pointer and getopt_long reads it as a C string, so each row's
        // name must end in a zero byte and outlive the table.
        options.push_back({kDirectionOptions[row].name.data(), no_argument, nullptr,
                           kFirstDirection + static_cast<int>(row)});
    }
    options.push_back({"encoding", required_argument, nullptr, kEncoding});
    options.push_back({"help", no_argument, nullptr, kHelp});
    options.push_back({"version", no_argument, nullptr, kVersion});
    options.push_back({"before-caret", no_argument, nullptr, kBeforeCaret});
    options.push_back({"no-user-words", no_argument, nullptr, kNoUserWords});
    options.push_back({"layouts", required_argument, nullptr, kLayouts});
    // The all-zero entry ends the table for getopt_long, which is given no size; without it the
    // search would run past the vector.
    options.push_back({nullptr, 0, nullptr, 0});
    return options;
}

std::optional<Encoding> encodingNamed(std::string name) {
    // Lower case first, so that UTF-8 and utf-8 are one name. The unsigned char keeps bytes above
    // 127 from reaching tolower() as negative values, which is undefined.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (name == "utf-8" || name == "utf8") {
        return Encoding::Utf8;
    }
    if (name == "windows-1251" || name == "cp1251") {
        return Encoding::Windows1251;
    }
    return std::nullopt;
}

// Starts from a fresh CommandLine, so options read before the mistake are not carried along. An
// empty error means that getopt has already printed its own message.
CommandLine refuse(std::string error) {
    CommandLine result;
    result.action = CommandLine::Action::Refuse;
    result.error = std::move(error);
    return result;
}

std::string synopsis() {
    const std::string name(kProgramName);
    return "Usage: " + name + " (" + directionSynopsis() +
           ") [--encoding NAME] [--no-user-words] [FILE...]\n" + "  or:  " + name +
           " --layouts TYPED,MEANT [--auto] [--encoding NAME] [FILE...]\n" + "  or:  " + name +
           " --layouts\n";
}

// Whether an argument names --layouts, whole or abbreviated as getopt
// takes it, without a value of its own.
bool namesLayoutsAlone(std::string_view argument, const std::vector<option>& options) {
    if (argument.size() <= 2 || !argument.starts_with("--") ||
        argument.find('=') != std::string_view::npos) {
        return false;
    }
    const std::string_view given = argument.substr(2);
    if (given == "layouts") {
        return true;
    }
    // --lay counts as long as no other name in the table starts with it; a prefix shared with
    // another option gives two matches and is left for getopt to refuse.
    int matches = 0;
    bool layouts = false;
    for (const option& o : options) {
        if (o.name != nullptr && std::string_view(o.name).starts_with(given)) {
            ++matches;
            layouts = layouts || o.val == kLayouts;
        }
    }
    return layouts && matches == 1;
}

// --layouts without a pair after it (at the end, or before another option)
// lists the layouts: it is given to getopt with an empty value.
void markLayoutsWithoutAPair(std::vector<char*>& arguments, int argc,
                             const std::vector<option>& options, std::string& listing) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = arguments[i];
        // After "--" everything is a file name, so a later --layouts must stay as it was typed.
        if (argument == "--") {
            return;
        }
        if (!namesLayoutsAlone(argument, options)) {
            continue;
        }
        // In --layouts us,ua the next argument is the pair. In --layouts --auto it starts with a
        // dash, and getopt, for which the value is required, would otherwise swallow --auto as the
        // pair.
        const bool pairFollows = i + 1 < argc && arguments[i + 1][0] != '-';
        if (!pairFollows) {
            arguments[i] = listing.data();
        } else {
            ++i; // the pair, which is no option
        }
    }
}

// The command line with --layouts: the order of the two layouts is the
// direction, so no direction of the designed pair goes with it; --auto
// may, for a pair with a language model, which is known once the pair is
// chosen (main.cpp).
CommandLine withLayouts(CommandLine result, const DirectionChoice& directions, bool beforeCaret,
                        int firstFile, int argc, const std::vector<char*>& arguments) {
    const std::string& layouts = result.options.layouts;
    if (layouts.empty()) {
        if (firstFile < argc || directions.chosen() || beforeCaret) {
            return refuse("--layouts alone lists the layouts and takes nothing more; to "
                          "convert, name two, as --layouts us,ua");
        }
        result.action = CommandLine::Action::ListLayouts;
        return result;
    }
    if (beforeCaret) {
        return refuse("--before-caret converts by the designed pair only, without --layouts");
    }
    // --layouts us,ua leaves this false, --layouts us,ua --auto makes it true, and --layouts us,ua
    // --eng-rus is refused just below. options.direction keeps its default, Direction::None, in
    // the accepted cases.
    result.options.automatic = directions.chosen() && directions.automatic();
    if (directions.chosen() && !directions.automatic()) {
        return refuse("--layouts " + layouts +
                      " gives the direction itself, typed on the first layout and meant on the "
                      "second: give it without " +
                      directionChoices("or"));
    }
    for (int i = firstFile; i < argc; ++i) {
        result.options.files.emplace_back(arguments[i]);
    }
    result.action = CommandLine::Action::Convert;
    return result;
}

} // namespace

// Stops at the first mistake and at the first --help or --version, so --help with an unknown
// option after it still shows the help, while the reverse order is refused. getopt reorders the
// copied pointers, not the caller's argv.
CommandLine parseCommandLine(int argc, char** argv) {
    // getopt names the program by argv[0] in its messages; give it the
    // program's own name rather than the path it was started by.
    std::vector<char*> arguments(argv, argv + argc);
    std::string name(kProgramName);
    if (!arguments.empty()) {
        arguments[0] = name.data();
    }
    arguments.push_back(nullptr);

    CommandLine result;
    DirectionChoice directions;
    bool beforeCaret = false;
    bool layoutsGiven = false;
    const std::vector<option> options = longOptions();
    std::string listing = "--layouts=";
    // Has to come before the loop, while the arguments still stand in the order typed. optarg
    // later points into listing, just past the '=', and so reads as empty; listing must live until
    // the loop ends.
    markLayoutsWithoutAPair(arguments, argc, options, listing);
    optind = 0; // a full reset of getopt's state
    opterr = 1;
    for (;;) {
        const int id = getopt_long(argc, arguments.data(), "", options.data(), nullptr);
        if (id == -1) {
            break;
        }
        // Counting up from kEncoding = 1000, kFirstDirection is 1006, so an id of 1008 is row 2 of
        // kDirectionOptions.
        if (id >= kFirstDirection) {
            if (!directions.take(static_cast<std::size_t>(id - kFirstDirection))) {
                return refuse(directions.error());
            }
            continue;
        }
        switch (id) {
        case kEncoding: {
            const auto encoding = encodingNamed(optarg);
            if (!encoding) {
                return refuse("unknown encoding '" + std::string(optarg) +
                              "': use utf-8 or windows-1251");
            }
            result.options.encoding = *encoding;
            break;
        }
        case kHelp:
            result.action = CommandLine::Action::ShowHelp;
            return result;
        case kVersion:
            result.action = CommandLine::Action::ShowVersion;
            return result;
        case kBeforeCaret:
            beforeCaret = true;
            break;
        case kNoUserWords:
            result.options.userWords = false;
            break;
        case kLayouts:
            // The same pair given twice is accepted; us,ua followed by ua,us is not, as the texts
            // are compared.
            if (layoutsGiven && result.options.layouts != optarg) {
                return refuse("only one pair of layouts can be given, but got " +
                              (result.options.layouts.empty() ? std::string("--layouts alone")
                                                              : result.options.layouts) +
                              " and " + (*optarg ? optarg : "--layouts alone"));
            }
            // A flag of its own is needed, because an empty layouts is a valid value here: it asks
            // for the list.
            layoutsGiven = true;
            result.options.layouts = optarg;
            break;
        // '?' ends up here, returned for an unknown or ambiguous option and for a missing value.
        default:
            return refuse(""); // getopt has said what is wrong
        }
    }

    // Tested before beforeCaret, so that withLayouts() gets to refuse the two together.
    if (layoutsGiven) {
        return withLayouts(result, directions, beforeCaret, optind, argc, arguments);
    }
    if (beforeCaret) {
        // The automatic direction unless one is named.
        result.options.automatic = !directions.chosen() || directions.automatic();
        // With no direction named, direction stays Direction::None and automatic is true.
        if (directions.chosen()) {
            result.options.direction = *directions.chosen();
        }
        result.action = CommandLine::Action::BeforeCaret;
        return result;
    }
    if (!directions.chosen()) {
        return refuse("no direction given: choose one of " + directionChoices("and"));
    }
    result.options.direction = *directions.chosen();
    result.options.automatic = directions.automatic();
    // What getopt leaves from optind on are the file names. With none, the list stays empty, which
    // runFilter() takes as standard input.
    for (int i = optind; i < argc; ++i) {
        result.options.files.emplace_back(arguments[i]);
    }
    result.action = CommandLine::Action::Convert;
    return result;
}

std::string usageText() {
    const std::string name(kProgramName);
    return synopsis() + "Try '" + name + " --help' for more information.\n";
}

// The raw strings print their spaces and line ends exactly as they stand here, and are broken off
// wherever a computed piece goes in, so a new line must be aligned by hand.
std::string helpText() {
    const std::string name(kProgramName);
    return synopsis() +
           R"(Convert text typed while the wrong keyboard layout was active, key by key,
into what the same keys give on the other layout: ghbdtn becomes привет,
руддщ becomes hello. Capitals stay capitals. With --auto, each word is
judged in its line: one that looks typed on the wrong layout is converted
the way it was mistyped, and the others, paths and options among them, are
kept: "I said ghbdtn" becomes "I said привет".

Reads each FILE in turn, or standard input when no FILE is given or FILE
is -, and writes the converted text to standard output.

Direction, exactly one (the same one may be repeated):
)" + directionHelp(6, 23) +
           R"(
Or another pair of layouts than English and Russian:
      --layouts TYPED,MEANT
                       typed on the layout TYPED, meant for MEANT, as
                       us,ua (ghbdsn becomes привіт) or ua,us; built in:
                       us,ua and us,by; any other two xkb layouts are read
                       from xkeyboard-config, as us,de or us,fr; with
                       --auto, for us with ua or by, in either order
      --layouts        list the layouts and exit

Options:
      --encoding NAME  utf-8 (the default) or windows-1251 (raw bytes in and
                       out, for legacy files)
      --no-user-words  with --auto, leave out the user's own word lists
      --help           show this help and exit
      --version        show the version and exit

With --auto, the words of ~/.config/)" +
           std::string(kApplicationId) + R"(/keep-words are never
converted, and those of .../words count as words of their language (one
word a line, '#' starts a comment; $XDG_CONFIG_HOME stands for ~/.config
where it is set).

In UTF-8, a character that Windows-1251 lacks, and any byte that is not
valid UTF-8, passes through unchanged. Line ends are kept as they are.

Exit status: 0 when all is converted, 1 when a file could not be read or
the output could not be written, 2 when the command line is wrong.

Example, the clipboard's text fixed in place:
  xclip -o -selection clipboard | )" +
           name + R"( --eng-rus | xclip -selection clipboard
  wl-paste -n | )" +
           name + R"( --eng-rus |
    wl-copy --type 'text/plain;charset=utf-8'          (Wayland)
)";
}

// The second line names the implementation that converts, for reports of
// speed and of faults.
std::string versionText() {
    // SORVIKEN_VERSION must be a string literal, as it is joined to its neighbours at compile
    // time.
    return std::string(kProgramName) + " (Сорвикен) " SORVIKEN_VERSION "\n" + "converts through " +
           implementationInUse().name + "\n";
}

} // namespace sorviken::cli
