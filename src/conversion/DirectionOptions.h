#pragma once

// The command-line options that choose a direction, one row each, for every
// program that offers them: the options they accept, their help and their
// synopsis all come from this table, so a new direction is one more row.
//
// A direction may be given more than once when it is the same one each time
// (`--full --full` asks for nothing new); two different ones contradict each
// other and are refused.

#include "Direction.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace sorviken {

struct DirectionOption {
    std::string_view name; // without the leading "--"
    Direction direction;
    std::string_view description; // one line of help
    // Each word judged on its own and converted the way it looks mistyped
    // (src/detection/). Its `direction` is what a fix of the selection
    // converts by where no word looks mistyped.
    bool automatic = false;
};

inline constexpr std::array<DirectionOption, 4> kDirectionOptions = {{
    {"full", Direction::Full, "both at once: Latin becomes Cyrillic and the reverse"},
    {"eng-rus", Direction::EngRus, "typed on the English layout, meant for the Russian one"},
    {"rus-eng", Direction::RusEng, "typed on the Russian layout, meant for the English one"},
    {"auto", Direction::Full, "each word converted where it looks mistyped, else kept", true},
}};

inline std::string directionOptionSpelling(const DirectionOption& option) {
    return "--" + std::string(option.name);
}

// "--full | --eng-rus | --rus-eng | --auto", for a synopsis.
inline std::string directionSynopsis() {
    std::string synopsis;
    for (const DirectionOption& option : kDirectionOptions) {
        synopsis += (synopsis.empty() ? "" : " | ") + directionOptionSpelling(option);
    }
    return synopsis;
}

// "--full, --eng-rus, --rus-eng or --auto" (with conjunction "or"), for a
// sentence.
inline std::string directionChoices(std::string_view conjunction) {
    std::string choices;
    for (std::size_t i = 0; i < kDirectionOptions.size(); ++i) {
        if (i > 0) {
            choices += i + 1 == kDirectionOptions.size() ? " " + std::string(conjunction) + " "
                                                         : std::string(", ");
        }
        choices += directionOptionSpelling(kDirectionOptions[i]);
    }
    return choices;
}

// The help lines of the directions, each option padded to `column`.
inline std::string directionHelp(std::size_t indent, std::size_t column) {
    std::string help;
    for (const DirectionOption& option : kDirectionOptions) {
        std::string line = std::string(indent, ' ') + directionOptionSpelling(option);
        line.resize(std::max(column, line.size() + 2), ' ');
        help += line + std::string(option.description) + "\n";
    }
    return help;
}

// The directions given on one command line, in the order given.
class DirectionChoice {
public:
    // Takes the option in row `row` of kDirectionOptions; false, with the
    // reason in error(), when it contradicts one given before.
    bool take(std::size_t row) {
        const DirectionOption& option = kDirectionOptions.at(row);
        if (chosen_ && (*chosen_ != option.direction || automatic_ != option.automatic)) {
            error_ = "only one direction can be given, but got " + firstSpelling_ + " and " +
                     directionOptionSpelling(option);
            return false;
        }
        if (!chosen_) {
            firstSpelling_ = directionOptionSpelling(option);
        }
        chosen_ = option.direction;
        automatic_ = option.automatic;
        return true;
    }

    std::optional<Direction> chosen() const { return chosen_; }
    // Whether the one chosen is the automatic direction.
    bool automatic() const { return automatic_; }
    const std::string& error() const { return error_; }

private:
    std::optional<Direction> chosen_;
    bool automatic_ = false;
    std::string firstSpelling_;
    std::string error_;
};

} // namespace sorviken
