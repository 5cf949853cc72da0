#pragma once

// What the command line asks for, read with getopt_long in the usual GNU
// manner: long options in any order among the file names, "--" ending the
// options, unambiguous abbreviations accepted.

#include "Direction.h"
#include "LayoutPair.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorviken::cli {

inline constexpr std::string_view kProgramName = "sorviken-convert";

enum class Encoding {
    Utf8,        // UTF-8, the default
    Windows1251, // raw Windows-1251 bytes in and out
};

struct FilterOptions {
    Direction direction = Direction::None;
    // --auto: each word converted the way it looks mistyped, or kept; the
    // direction is then not used.
    bool automatic = false;
    // --no-user-words: the automatic direction without the user's word
    // lists (UserWords.h).
    bool userWords = true;
    Encoding encoding = Encoding::Utf8;
    // --layouts TYPED,MEANT as given; empty for the designed pair. The pair
    // itself is chosen after the command line is read (LayoutChoice.h),
    // before any input is.
    std::string layouts;
    std::optional<LayoutPair> layoutPair;
    std::vector<std::string> files; // empty: standard input; "-" is standard input too
};

struct CommandLine {
    // BeforeCaret: the hidden --before-caret (BeforeCaret.h), for the
    // desktop's fix of the words before the caret.
    // ListLayouts: --layouts without a pair.
    enum class Action { Convert, ShowHelp, ShowVersion, ListLayouts, BeforeCaret, Refuse };
    Action action = Action::Refuse;
    FilterOptions options;
    std::string error; // for Refuse; empty when getopt has told the user already
};

CommandLine parseCommandLine(int argc, char** argv);

// The one-line synopsis followed by a pointer to --help, for mistakes.
std::string usageText();
// The full description that --help prints.
std::string helpText();
std::string versionText();

} // namespace sorviken::cli
