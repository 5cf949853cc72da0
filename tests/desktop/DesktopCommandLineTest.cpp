/*
 * Pins down how the desktop program reads its command line: the action chosen, the direction,
 * hotkey and layout switching that go with it, the arguments left for Qt, and the exact words of a
 * refusal. Accepted command lines are rows of a parameterized table, each its own test; refused
 * ones are looped over in a single test. Both go through readDesktopRequest, which reports a
 * refusal as an action with a reason in the request. Smaller tests cover layout switching, the
 * argc and argv form, and the help, usage and version texts.
 */
#include "DesktopCommandLine.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>

namespace sorviken::desktop {
namespace {

using Action = DesktopRequest::Action;
using Arguments = std::vector<std::string>;

// An aggregate filled by position: a row that sets a later field must spell out the ones before
// it, which is why rows with Qt arguments also give std::nullopt and kDefaultHotkey.
struct RequestCase {
    Arguments arguments;
    Action action;
    // None: the automatic direction, each word judged.
    std::optional<Direction> direction = std::nullopt;
    // Compared for Background rows only; in other rows it just holds the place.
    std::string hotkey = kDefaultHotkey;
    // Compared in every row, so a row that leaves it empty also checks that nothing is passed on
    // to Qt. The order is kept: -platform xcb --background -style fusion leaves -platform xcb
    // -style fusion.
    Arguments toolkitArguments = {};
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RequestCase. A failing row is then shown as the command line one would type.
void PrintTo(const RequestCase& c, std::ostream* out) {
    *out << "sorviken";
    for (const auto& argument : c.arguments) {
        *out << ' ' << argument;
    }
}

// GoogleTest wants parameterized test names that are unique and made of letters, digits and
// underscores. The index makes them unique, and other characters become underscores: the row at
// index 6, --pause, is named Case6__pause. A row added in the middle renumbers those after it.
std::string caseName(const ::testing::TestParamInfo<RequestCase>& info) {
    std::string name = "Case" + std::to_string(info.index);
    for (const auto& argument : info.param.arguments) {
        for (char c : argument) {
            // The cast matters because isalnum is undefined for negative values, which a plain
            // char can hold.
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
    }
    return name;
}

class DesktopRequestTest : public ::testing::TestWithParam<RequestCase> {};

TEST_P(DesktopRequestTest, ReadsActionDirectionHotkeyAndWhatIsLeftForQt) {
    const auto& expected = GetParam();
    const DesktopRequest request = readDesktopRequest(expected.arguments);
    // Stops here on a wrong action, since the other fields would then only add noise; the
    // request's error tells why a line was refused.
    ASSERT_EQ(request.action, expected.action) << request.error;
    EXPECT_EQ(request.toolkitArguments, expected.toolkitArguments);
    // Direction is checked just for the two actions that use one; the window, settings, pause,
    // resume, help and version rows leave it out.
    if (expected.action == Action::FixSelection || expected.action == Action::Background) {
        EXPECT_EQ(request.automatic, !expected.direction.has_value());
        // Without a direction the request must still hold Full. So --fix-selection alone and
        // --fix-selection --full both give Full here, and only the automatic flag tells them
        // apart.
        EXPECT_EQ(request.direction, expected.direction.value_or(Direction::Full));
    }
    if (expected.action == Action::Background) {
        EXPECT_EQ(request.hotkey, expected.hotkey);
    }
}

// Abbreviations count as the option they stand for, also when looking for repeats: --eng-rus --eng
// is one direction given twice, and --hot F9 --hotkey=F9 is one hotkey.
INSTANTIATE_TEST_SUITE_P(
    Options, DesktopRequestTest,
    ::testing::Values(
        // Without the desktop options the window opens, and Qt gets its own.
        RequestCase{{}, Action::OpenWindow},
        RequestCase{{"-platform", "offscreen"},
                    Action::OpenWindow,
                    std::nullopt,
                    kDefaultHotkey,
                    {"-platform", "offscreen"}},
        RequestCase{{"-style", "fusion", "-reverse", "-name", "x"},
                    Action::OpenWindow,
                    std::nullopt,
                    kDefaultHotkey,
                    {"-style", "fusion", "-reverse", "-name", "x"}},
        RequestCase{{"--fix-selection"}, Action::FixSelection},
        RequestCase{{"--settings"}, Action::Settings},
        RequestCase{{"--settings", "-style", "fusion"},
                    Action::Settings,
                    std::nullopt,
                    kDefaultHotkey,
                    {"-style", "fusion"}},
        RequestCase{{"--pause"}, Action::Pause},
        RequestCase{{"--resume", "--resume"}, Action::Resume}, RequestCase{{"--pa"}, Action::Pause},
        RequestCase{{"--fix-selection", "--full"}, Action::FixSelection, Direction::Full},
        RequestCase{{"--eng-rus", "--fix-selection"}, Action::FixSelection, Direction::EngRus},
        RequestCase{{"--fix-selection", "--rus-eng"}, Action::FixSelection, Direction::RusEng},
        // Repeating an option that means the same is harmless.
        RequestCase{
            {"--fix-selection", "--rus-eng", "--rus-eng"}, Action::FixSelection, Direction::RusEng},
        RequestCase{{"--fix-selection", "--fix-selection", "--full", "--full"},
                    Action::FixSelection,
                    Direction::Full},
        // Unambiguous abbreviations, as getopt_long takes them.
        RequestCase{{"--fix-selection", "--eng"}, Action::FixSelection, Direction::EngRus},
        RequestCase{{"--fix", "--ru"}, Action::FixSelection, Direction::RusEng},
        RequestCase{
            {"--fix-selection", "--eng-rus", "--eng"}, Action::FixSelection, Direction::EngRus},
        RequestCase{{"--fix-selection", "--auto"}, Action::FixSelection},
        RequestCase{{"--background"}, Action::Background},
        // A direction given to the background program is the hotkey's.
        RequestCase{{"--background", "--rus-eng"}, Action::Background, Direction::RusEng},
        RequestCase{{"--background", "--hotkey", "Ctrl+Shift+K"},
                    Action::Background,
                    std::nullopt,
                    "Ctrl+Shift+K"},
        RequestCase{
            {"--hotkey=Meta+F12", "--background"}, Action::Background, std::nullopt, "Meta+F12"},
        RequestCase{
            {"--back", "--hot", "F9", "--hotkey=F9"}, Action::Background, std::nullopt, "F9"},
        // A hotkey's value is the hotkey's, even when it starts with a dash.
        RequestCase{{"--background", "--hotkey", "-"}, Action::Background, std::nullopt, "-"},
        RequestCase{{"-platform", "xcb", "--background", "-style", "fusion"},
                    Action::Background,
                    std::nullopt,
                    kDefaultHotkey,
                    {"-platform", "xcb", "-style", "fusion"}},
        // --help and --version win over everything after them.
        RequestCase{{"--help"}, Action::ShowHelp}, RequestCase{{"--he"}, Action::ShowHelp},
        RequestCase{{"--version"}, Action::ShowVersion},
        RequestCase{{"--fix-selection", "--v", "--bogus"}, Action::ShowVersion},
        RequestCase{{"-platform", "offscreen", "--help"}, Action::ShowHelp}),
    caseName);

struct RefusalCase {
    Arguments arguments;
    std::string reason; // the whole of it
};

// Messages name a recognized option in full even if it was abbreviated: --full --eng is reported
// as --full and --eng-rus. An unknown or ambiguous option is quoted as typed, so --frob=1 keeps
// its value.
TEST(DesktopRequestRefusalTest, RefusesAWrongCommandLineWithItsReason) {
    // Some rows break more than one rule, and fix which is reported: --pause --background says
    // that --pause takes no other option, not that the two exclude each other. Qt's arguments,
    // accepted with the window, the settings and the background program, are refused after
    // --fix-selection.
    const RefusalCase cases[] = {
        {{"--fix-selection", "--eng-rus", "--rus-eng"},
         "only one direction can be given, but got --eng-rus and --rus-eng"},
        {{"--fix-selection", "--full", "--eng"},
         "only one direction can be given, but got --full and --eng-rus"},
        {{"--fix-selection", "--background"},
         "--fix-selection and --background exclude each other"},
        {{"--eng-rus"}, "the options need --fix-selection or --background"},
        {{"--hotkey", "Pause"}, "the options need --fix-selection or --background"},
        {{"--no-layout-switch"}, "the options need --fix-selection or --background"},
        {{"--fix-selection", "--no-layout-switch=yes"},
         "option '--no-layout-switch' doesn't allow an argument"},
        {{"--fix-selection", "--hotkey", "Pause"}, "--hotkey goes with --background"},
        {{"--background", "--hotkey"}, "option '--hotkey' requires an argument"},
        {{"--background", "--hot"}, "option '--hotkey' requires an argument"},
        {{"--background", "--hotkey="}, "--hotkey needs a key, e.g. --hotkey \"Ctrl+Shift+K\""},
        {{"--background", "--hotkey", "F9", "--hotkey", "F10"},
         "only one hotkey can be given, but got F9 and F10"},
        {{"--fix-selection", "--verbose"}, "unrecognized option '--verbose'"},
        {{"--frob=1"}, "unrecognized option '--frob=1'"},
        {{"--fix-selection", "--full=yes"}, "option '--full' doesn't allow an argument"},
        {{"--fix=yes"}, "option '--fix-selection' doesn't allow an argument"},
        {{"--h"}, "option '--h' is ambiguous; possibilities: '--hotkey' '--help'"},
        {{"--fix-selection", "--", "--full"}, "--fix-selection takes no argument '--full'"},
        {{"--fix-selection", "notes.txt"}, "--fix-selection takes no argument 'notes.txt'"},
        {{"--fix-selection", "-platform", "offscreen"},
         "--fix-selection takes no argument '-platform'"},
        // An unknown option is refused before --help further on is seen,
        // as getopt_long reads them in order.
        {{"--bogus", "--help"}, "unrecognized option '--bogus'"},
        {{"--pause", "--resume"}, "--pause and --resume exclude each other"},
        {{"--settings", "--pause"}, "--settings and --pause exclude each other"},
        {{"--pause", "--background"}, "--pause takes no other option"},
        {{"--settings", "--eng-rus"}, "--settings takes no other option"},
        {{"--resume", "now"}, "--resume takes no argument 'now'"},
        {{"--r"}, "option '--r' is ambiguous; possibilities: '--resume' '--rus-eng'"},
    };
    // Expectations here don't stop the loop, so one run reports every row that differs; the
    // printed arguments tell which row it was.
    for (const auto& c : cases) {
        const DesktopRequest request = readDesktopRequest(c.arguments);
        const std::string shown = ::testing::PrintToString(c.arguments);
        EXPECT_EQ(request.action, Action::Refuse) << shown;
        // Compared whole, so a change to the wording of a refusal has to be made in the table as
        // well.
        EXPECT_EQ(request.error, c.reason) << shown;
    }
}

// Sharing the suite name with the parameterized fixture causes no clash, because its tests are
// listed under Options/DesktopRequestTest.
TEST(DesktopRequestTest, SwitchesTheLayoutUnlessTold) {
    // The flag is the expected switchLayout. The option may come before or after the action, be
    // shortened to --no, or be repeated.
    const std::pair<Arguments, bool> cases[] = {
        {{"--fix-selection"}, true},
        {{"--background", "--hotkey", "F9"}, true},
        {{"--fix-selection", "--no-layout-switch"}, false},
        {{"--no-layout-switch", "--background", "--rus-eng"}, false},
        {{"--fix", "--no"}, false},
        {{"--background", "--no-layout-switch", "--no-layout-switch"}, false},
    };
    for (const auto& [arguments, switches] : cases) {
        const DesktopRequest request = readDesktopRequest(arguments);
        const std::string shown = ::testing::PrintToString(arguments);
        // Checked apart from the flag, so that a row refused by mistake shows its reason.
        EXPECT_NE(request.action, Action::Refuse) << shown << ": " << request.error;
        EXPECT_EQ(request.switchLayout, switches) << shown;
    }
}

TEST(DesktopRequestTest, ReadsTheProcessArgumentsAfterTheProgramName) {
    // Named, non-const strings, because argv takes char pointers that can be written through and
    // must stay valid during the call.
    std::string program = "/usr/bin/sorviken", fix = "--fix-selection", direction = "--rus";
    char* argv[] = {program.data(), fix.data(), direction.data(), nullptr};
    // The count of 3 includes the program name, which must be skipped and not refused as a stray
    // argument; the closing null is not counted, as in main.
    const DesktopRequest request = readDesktopRequest(3, argv);
    EXPECT_EQ(request.action, Action::FixSelection) << request.error;
    EXPECT_EQ(request.direction, Direction::RusEng);
}

TEST(DesktopHelpTest, NamesEveryOptionAndQtsOwn) {
    const std::string help = desktopHelp();
    // Searching backwards from position 0 can match only at the very start, so this tests a
    // prefix.
    EXPECT_EQ(help.rfind("Usage: sorviken", 0), 0u) << help;
    for (const char* option :
         {"--fix-selection", "--background", "--hotkey KEYS", "--full", "--eng-rus", "--rus-eng",
          "--no-layout-switch", "--help", "--version", "-platform"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
    EXPECT_NE(desktopUsage().find("Try 'sorviken --help'"), std::string::npos);
    // The space after the name shows that the name ends there; what follows it is not checked.
    EXPECT_EQ(desktopVersion().rfind("sorviken ", 0), 0u);
}

} // namespace
} // namespace sorviken::desktop
