#include "DesktopCommandLine.h"

#include <gtest/gtest.h>

#include <cctype>

namespace sorviken::desktop {
namespace {

using Action = DesktopRequest::Action;

struct RequestCase {
    std::vector<std::string> arguments;
    Action action;
    Direction direction;
    std::string hotkey;
};

void PrintTo(const RequestCase& c, std::ostream* out) {
    *out << "sorviken";
    for (const auto& argument : c.arguments) {
        *out << ' ' << argument;
    }
}

class DesktopRequestTest : public ::testing::TestWithParam<RequestCase> {};

TEST_P(DesktopRequestTest, ReadsActionDirectionAndHotkey) {
    const auto& expected = GetParam();
    const DesktopRequest request = readDesktopRequest(expected.arguments);
    EXPECT_EQ(request.action, expected.action) << request.error;
    if (expected.action == Action::FixSelection) {
        EXPECT_EQ(request.direction, expected.direction);
    }
    if (expected.action == Action::Background) {
        EXPECT_EQ(request.hotkey, expected.hotkey);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Options, DesktopRequestTest,
    ::testing::Values(
        // Without the desktop options the window opens, whatever Qt is given.
        RequestCase{{}, Action::OpenWindow, Direction::Full, ""},
        RequestCase{{"-platform", "offscreen"}, Action::OpenWindow, Direction::Full, ""},
        RequestCase{{"--fix-selection"}, Action::FixSelection, Direction::Full, ""},
        RequestCase{{"--fix-selection", "--full"}, Action::FixSelection, Direction::Full, ""},
        RequestCase{{"--eng-rus", "--fix-selection"}, Action::FixSelection, Direction::EngRus, ""},
        RequestCase{{"--fix-selection", "--rus-eng"}, Action::FixSelection, Direction::RusEng, ""},
        RequestCase{{"--fix-selection", "--rus-eng", "--rus-eng"},
                    Action::FixSelection,
                    Direction::RusEng,
                    ""},
        RequestCase{{"--background"}, Action::Background, Direction::Full, "Pause"},
        RequestCase{{"--background", "--hotkey", "Ctrl+Shift+K"},
                    Action::Background,
                    Direction::Full,
                    "Ctrl+Shift+K"},
        RequestCase{{"--hotkey=Meta+F12", "--background"},
                    Action::Background,
                    Direction::Full,
                    "Meta+F12"}),
    [](const ::testing::TestParamInfo<RequestCase>& info) {
        std::string name = "Case" + std::to_string(info.index);
        for (const auto& argument : info.param.arguments) {
            for (char c : argument) {
                name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
            }
        }
        return name;
    });

TEST(DesktopRequestRefusalTest, RefusesWrongCombinationsWithAReason) {
    const std::vector<std::vector<std::string>> wrong = {
        {"--fix-selection", "--eng-rus", "--rus-eng"},
        {"--fix-selection", "--background"},
        {"--eng-rus"},
        {"--hotkey", "Pause"},
        {"--fix-selection", "--hotkey", "Pause"},
        {"--background", "--full"},
        {"--background", "--hotkey"},
        {"--background", "--hotkey="},
        {"--fix-selection", "--verbose"},
        {"--fix-selection", "notes.txt"},
    };
    for (const auto& arguments : wrong) {
        const DesktopRequest request = readDesktopRequest(arguments);
        EXPECT_EQ(request.action, Action::Refuse) << arguments.front() << " ...";
        EXPECT_FALSE(request.error.empty());
    }
}

} // namespace
} // namespace sorviken::desktop
