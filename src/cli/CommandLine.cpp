#include "CommandLine.h"

#include "Implementations.h"

#include <getopt.h>

#include <algorithm>
#include <cctype>
#include <optional>

namespace sorviken::cli {

namespace {

enum OptionId : int {
    kFull = 1000,
    kEngRus,
    kRusEng,
    kEncoding,
    kHelp,
    kVersion,
};

const option kLongOptions[] = {
    {"full", no_argument, nullptr, kFull},
    {"eng-rus", no_argument, nullptr, kEngRus},
    {"rus-eng", no_argument, nullptr, kRusEng},
    {"encoding", required_argument, nullptr, kEncoding},
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};

std::optional<Encoding> encodingNamed(std::string name) {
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

CommandLine refuse(std::string error) {
    CommandLine result;
    result.action = CommandLine::Action::Refuse;
    result.error = std::move(error);
    return result;
}

} // namespace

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
    std::vector<std::string> directionsGiven;
    optind = 0; // a full reset of getopt's state
    opterr = 1;
    for (;;) {
        const int id = getopt_long(argc, arguments.data(), "", kLongOptions, nullptr);
        if (id == -1) {
            break;
        }
        switch (id) {
        case kFull:
            result.options.direction = Direction::Full;
            directionsGiven.emplace_back("--full");
            break;
        case kEngRus:
            result.options.direction = Direction::EngRus;
            directionsGiven.emplace_back("--eng-rus");
            break;
        case kRusEng:
            result.options.direction = Direction::RusEng;
            directionsGiven.emplace_back("--rus-eng");
            break;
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
        default:
            return refuse(""); // getopt has said what is wrong
        }
    }

    if (directionsGiven.empty()) {
        return refuse("no direction given: choose one of --full, --eng-rus and --rus-eng");
    }
    if (directionsGiven.size() > 1) {
        std::string given = directionsGiven.front();
        for (std::size_t i = 1; i < directionsGiven.size(); ++i) {
            given += (i + 1 == directionsGiven.size() ? " and " : ", ") + directionsGiven[i];
        }
        return refuse("only one direction can be given, but got " + given);
    }
    for (int i = optind; i < argc; ++i) {
        result.options.files.emplace_back(arguments[i]);
    }
    result.action = CommandLine::Action::Convert;
    return result;
}

std::string usageText() {
    const std::string name(kProgramName);
    return "Usage: " + name + " (--full | --eng-rus | --rus-eng) [--encoding NAME] [FILE...]\n" +
           "Try '" + name + " --help' for more information.\n";
}

std::string helpText() {
    const std::string name(kProgramName);
    return "Usage: " + name + " (--full | --eng-rus | --rus-eng) [--encoding NAME] [FILE...]\n" +
           R"(Convert text typed while the wrong keyboard layout was active, key by key,
into what the same keys give on the other layout: ghbdtn becomes привет,
руддщ becomes hello. Capitals stay capitals.

Reads each FILE in turn, or standard input when no FILE is given or FILE
is -, and writes the converted text to standard output.

Direction, exactly one:
      --eng-rus        typed on the English layout, meant for the Russian one
      --rus-eng        typed on the Russian layout, meant for the English one
      --full           both at once: Latin becomes Cyrillic and the reverse

Options:
      --encoding NAME  utf-8 (the default) or windows-1251 (raw bytes in and
                       out, for legacy files)
      --help           show this help and exit
      --version        show the version and exit

In UTF-8, a character that Windows-1251 lacks, and any byte that is not
valid UTF-8, passes through unchanged. Line ends are kept as they are.

Exit status: 0 when all is converted, 1 when a file could not be read or
the output could not be written, 2 when the command line is wrong.

Example, the clipboard's text fixed in place:
  xclip -o -selection clipboard | )" +
           name + R"( --eng-rus | xclip -selection clipboard
  wl-paste -n | )" +
           name + R"( --eng-rus | wl-copy                 (Wayland)
)";
}

// The second line names the implementation that converts on this
// processor, for reports of speed and of faults.
std::string versionText() {
    return std::string(kProgramName) + " (Сорвикен) " SORVIKEN_VERSION "\n" + "converts through " +
           fastestImplementation().name + "\n";
}

} // namespace sorviken::cli
