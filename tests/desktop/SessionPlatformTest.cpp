/*
 * Checks how the environment variables of a login decide between X11, Wayland and no session, and
 * what platform object follows from that. Each test fills a global map and hands over a lookup
 * function that reads it, so the real environment of the test run has no influence. The table of
 * cases covers the decision; two further tests cover the object or the error text that comes back.
 */
#include "SessionPlatform.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace sorviken::desktop {
namespace {

// The environment of one case, for Environment's plain function pointer.
std::map<std::string, std::string> givenEnvironment;

// Null means unset and an empty value comes back as "", so the case with empty variables really
// tests that the two are treated alike.
const char* fromGiven(const char* name) {
    const auto found = givenEnvironment.find(name);
    return found == givenEnvironment.end() ? nullptr : found->second.c_str();
}

struct SessionCase {
    // Also becomes the last part of the generated test name, so it must be unique within the table
    // and made of letters and digits.
    const char* name;
    std::map<std::string, std::string> environment;
    SessionKind expected;
};

// Shows the case by its name in test output in place of a dump of its bytes.
void PrintTo(const SessionCase& c, std::ostream* out) {
    *out << c.name;
}

class SessionKindTest : public ::testing::TestWithParam<SessionCase> {};

TEST_P(SessionKindTest, FollowsTheSessionsOwnWord) {
    givenEnvironment = GetParam().environment;
    EXPECT_EQ(sessionKind(fromGiven), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, SessionKindTest,
    ::testing::Values(SessionCase{"X11", {{"DISPLAY", ":0"}}, SessionKind::X11},
                      // XWayland gives a Wayland session a DISPLAY too.
                      SessionCase{"WaylandWithXWayland",
                                  {{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}},
                                  SessionKind::Wayland},
                      SessionCase{"WaylandByTheSessionType",
                                  {{"DISPLAY", ":0"}, {"XDG_SESSION_TYPE", "wayland"}},
                                  SessionKind::Wayland},
                      SessionCase{"X11ByTheSessionType",
                                  {{"DISPLAY", ":1"}, {"XDG_SESSION_TYPE", "x11"}},
                                  SessionKind::X11},
                      SessionCase{"EmptyVariablesAreUnset",
                                  {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}},
                                  SessionKind::None},
                      SessionCase{"Nothing", {}, SessionKind::None}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlatformForSessionTest, NoSessionSaysWhy) {
    givenEnvironment = {};
    std::string error;
    // A null platform is the sign of failure, and the reason comes through the second argument.
    EXPECT_EQ(platformForSession(fromGiven, error), nullptr);
    EXPECT_NE(error.find("neither DISPLAY nor WAYLAND_DISPLAY"), std::string::npos) << error;
}

TEST(PlatformForSessionTest, AnX11SessionGetsTheX11Side) {
    givenEnvironment = {{"DISPLAY", ":0"}};
    std::string error;
    const auto platform = platformForSession(fromGiven, error);
    // Must stop the test on null, since the next lines use the object.
    ASSERT_NE(platform, nullptr) << error;
    EXPECT_EQ(platform->name(), "X11");
    EXPECT_TRUE(platform->holdsHotkeys());
}

} // namespace
} // namespace sorviken::desktop
