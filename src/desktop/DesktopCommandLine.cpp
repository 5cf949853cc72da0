#include "DesktopCommandLine.h"

#include <optional>
#include <string_view>

namespace sorviken::desktop {

namespace {

std::optional<Direction> directionOption(std::string_view argument) {
    if (argument == "--full") {
        return Direction::Full;
    }
    if (argument == "--eng-rus") {
        return Direction::EngRus;
    }
    if (argument == "--rus-eng") {
        return Direction::RusEng;
    }
    return std::nullopt;
}

bool isDesktopOption(std::string_view argument) {
    return argument == "--fix-selection" || argument == "--background" || argument == "--hotkey" ||
           argument.starts_with("--hotkey=") || directionOption(argument).has_value();
}

DesktopRequest refuse(std::string error) {
    DesktopRequest request;
    request.action = DesktopRequest::Action::Refuse;
    request.error = std::move(error);
    return request;
}

} // namespace

DesktopRequest readDesktopRequest(const std::vector<std::string>& arguments) {
    bool anyDesktopOption = false;
    for (const auto& argument : arguments) {
        anyDesktopOption = anyDesktopOption || isDesktopOption(argument);
    }
    // The window takes whatever else it is given (Qt's own options), as before.
    if (!anyDesktopOption) {
        return {};
    }

    DesktopRequest request;
    bool fixSelection = false;
    bool background = false;
    std::optional<Direction> direction;
    std::optional<std::string> hotkey;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == "--fix-selection") {
            fixSelection = true;
        } else if (argument == "--background") {
            background = true;
        } else if (const auto chosen = directionOption(argument)) {
            if (direction && *direction != *chosen) {
                return refuse("choose one direction: --full, --eng-rus or --rus-eng");
            }
            direction = chosen;
        } else if (argument == "--hotkey") {
            if (i + 1 == arguments.size()) {
                return refuse("--hotkey needs a key, e.g. --hotkey \"Ctrl+Shift+K\"");
            }
            hotkey = arguments[++i];
        } else if (argument.starts_with("--hotkey=")) {
            hotkey = std::string(argument.substr(std::string_view("--hotkey=").size()));
        } else {
            return refuse("unknown argument '" + std::string(argument) + "'");
        }
    }

    if (fixSelection == background) {
        return refuse(fixSelection ? "--fix-selection and --background exclude each other"
                                   : "the options need --fix-selection or --background");
    }
    if (fixSelection) {
        if (hotkey) {
            return refuse("--hotkey goes with --background");
        }
        request.action = DesktopRequest::Action::FixSelection;
        request.direction = direction.value_or(Direction::Full);
        return request;
    }
    if (direction) {
        return refuse(
            "the hotkey always converts both ways; a direction goes with --fix-selection");
    }
    request.action = DesktopRequest::Action::Background;
    if (hotkey) {
        if (hotkey->empty()) {
            return refuse("--hotkey needs a key, e.g. --hotkey \"Ctrl+Shift+K\"");
        }
        request.hotkey = *hotkey;
    }
    return request;
}

DesktopRequest readDesktopRequest(int argc, char** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(argv[i]);
    }
    return readDesktopRequest(arguments);
}

std::string desktopUsage() {
    return "usage: sorviken                          open the window\n"
           "       sorviken --fix-selection [--full | --eng-rus | --rus-eng]\n"
           "                                         convert the selection in the focused program\n"
           "       sorviken --background [--hotkey KEYS]\n"
           "                                         no window: KEYS (default Pause) fix the "
           "selection\n";
}

} // namespace sorviken::desktop
