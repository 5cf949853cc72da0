/*
 * Checks the message that tells why the toolkit cannot start, or its absence when it can. Each
 * case supplies an environment and Qt's arguments; the code under test reads the variables through
 * fromVariables and asks about displays through a probe made of two functions. The table uses a
 * fake probe with fixed answers, so it does not depend on the machine it runs on. The last test
 * tries the real probe on displays that should not exist.
 */
#include "GraphicalSession.h"

#include <gtest/gtest.h>

#include <map>

namespace sorviken::desktop {
namespace {

// The environment of one case: a variable absent from the map is unset.
std::map<std::string, std::string> variables;

// Stands in for getenv: null for an unset variable, an empty string for one set to nothing. The
// messages tell the two apart as "is not set" and "is empty". The pointer belongs to the map and
// lasts until that entry is changed or the map is assigned anew.
const char* fromVariables(const char* name) {
    const auto found = variables.find(name);
    return found == variables.end() ? nullptr : found->second.c_str();
}

struct SessionCase {
    const char* what;
    std::map<std::string, std::string> environment;
    // Options here take precedence over the environment: with "-platform xcb", a QT_QPA_PLATFORM
    // of offscreen no longer spares the case from needing DISPLAY.
    std::vector<std::string> toolkitArguments;
    std::string missing; // empty: the toolkit may start
};

void PrintTo(const SessionCase& c, std::ostream* out) {
    *out << c.what;
}

class GraphicalSessionTest : public ::testing::TestWithParam<SessionCase> {};

// The X display ":0" and the Wayland display "wayland-0" answer; no other
// does. The probes note what was asked, so a case cannot pass by asking
// nothing.
TEST_P(GraphicalSessionTest, TellsWhatIsMissingBeforeQtStarts) {
    const SessionCase& c = GetParam();
    // fromVariables is a plain function and cannot capture the case, so the environment reaches it
    // through the shared map. Assigning the whole map also removes what the previous case had set.
    variables = c.environment;
    std::vector<std::string> asked;
    DisplayProbe probe;
    // Both probes write to the local list by reference, so the probe must not be used after this
    // test body ends.
    probe.xAnswers = [&](const std::string& display) {
        asked.push_back("x " + display);
        return display == ":0";
    };
    probe.waylandAnswers = [&](const std::string& display) {
        asked.push_back("wayland " + display);
        return display == "wayland-0";
    };
    // The whole message is compared, and an empty one means the toolkit may start. With both
    // displays silent, for example, it must name :5 and wayland-7 together.
    EXPECT_EQ(missingGraphicalSession(c.toolkitArguments, fromVariables, probe), c.missing);
    // Each note is a word, a space and the display's name, so a trailing space means the name was
    // empty. An empty variable has to be treated as naming no display and must not reach a probe.
    for (const std::string& question : asked) {
        EXPECT_NE(question.back(), ' ') << "a display without a name was asked";
    }
}

// Shared by the rows with an empty environment and with unrelated variables alone, which must read
// the same.
const std::string kNeitherSet = "no graphical session (neither DISPLAY nor WAYLAND_DISPLAY is set)";

INSTANTIATE_TEST_SUITE_P(
    Sessions, GraphicalSessionTest,
    ::testing::Values(
        SessionCase{"NothingSet", {}, {}, kNeitherSet},
        SessionCase{"OtherVariablesOnly", {{"HOME", "/root"}}, {}, kNeitherSet},
        SessionCase{"DisplayEmpty",
                    {{"DISPLAY", ""}},
                    {},
                    "no graphical session (DISPLAY is empty and WAYLAND_DISPLAY is not set)"},
        SessionCase{"BothEmpty",
                    {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}},
                    {},
                    "no graphical session (DISPLAY is empty and WAYLAND_DISPLAY is empty)"},
        SessionCase{"XAnswers", {{"DISPLAY", ":0"}}, {}, ""},
        SessionCase{"XSilent",
                    {{"DISPLAY", ":5"}},
                    {},
                    "no graphical session (the X display :5 does not answer)"},
        SessionCase{"WaylandAnswers", {{"WAYLAND_DISPLAY", "wayland-0"}}, {}, ""},
        SessionCase{"WaylandSilent",
                    {{"WAYLAND_DISPLAY", "wayland-7"}, {"DISPLAY", ""}},
                    {},
                    "no graphical session (the Wayland display wayland-7 does not answer)"},
        SessionCase{
            "XSilentWaylandAnswers", {{"DISPLAY", ":5"}, {"WAYLAND_DISPLAY", "wayland-0"}}, {}, ""},
        SessionCase{"BothSilent",
                    {{"DISPLAY", ":5"}, {"WAYLAND_DISPLAY", "wayland-7"}},
                    {},
                    "no graphical session (neither the X display :5 nor the Wayland display "
                    "wayland-7 answers)"},
        // A platform that needs no display is Qt's own business.
        SessionCase{"OffscreenByVariable", {{"QT_QPA_PLATFORM", "offscreen"}}, {}, ""},
        SessionCase{"OffscreenByOption", {}, {"-platform", "offscreen"}, ""},
        SessionCase{
            "OffscreenWithOptions", {{"QT_QPA_PLATFORM", "offscreen:size=800x600"}}, {}, ""},
        SessionCase{"OptionOverVariable",
                    {{"QT_QPA_PLATFORM", "offscreen"}},
                    {"-platform", "xcb"},
                    "no graphical session for the platform xcb (DISPLAY is not set)"},
        SessionCase{"OnlyX",
                    {{"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", "wayland-0"}},
                    {},
                    "no graphical session for the platform xcb (DISPLAY is not set)"},
        SessionCase{"OnlyWayland",
                    {{"QT_QPA_PLATFORM", "wayland"}, {"DISPLAY", ":0"}},
                    {},
                    "no graphical session for the platform wayland (WAYLAND_DISPLAY is not set)"},
        SessionCase{
            "WaylandThenX", {{"QT_QPA_PLATFORM", "wayland;xcb"}, {"DISPLAY", ":0"}}, {}, ""},
        // Qt's -display names the X display in place of DISPLAY.
        SessionCase{"DisplayOption", {{"DISPLAY", ":5"}}, {"-display", ":0"}, ""},
        SessionCase{"SilentDisplayOption",
                    {},
                    {"-display", ":9"},
                    "no graphical session (the X display :9 does not answer)"}),
    [](const ::testing::TestParamInfo<SessionCase>& info) { return std::string(info.param.what); });

TEST(RealDisplayProbeTest, ADisplayWithoutAServerDoesNotAnswer) {
    // A Wayland display given by a bare name is looked up in XDG_RUNTIME_DIR, so the test points
    // it at a temporary directory. The map is filled before the probe is made, and it replaces
    // whatever the last table case left behind.
    variables = {{"XDG_RUNTIME_DIR", ::testing::TempDir()}};
    const DisplayProbe probe = realDisplayProbe(fromVariables);
    EXPECT_FALSE(probe.waylandAnswers("sorviken-test-no-such-compositor"));
    // An absolute path is used as it stands, without the runtime directory, so this takes the
    // other way to a socket.
    EXPECT_FALSE(probe.waylandAnswers("/nonexistent/wayland-0"));
    EXPECT_FALSE(probe.xAnswers(":65000"));
}

} // namespace
} // namespace sorviken::desktop
