/*
 * Checks how sway's list of inputs is turned into the session's layouts and the keyboards to
 * switch, and how the switch command is spelled. Most of it works on JSON text given as a string
 * and needs no compositor; the last test tries a socket path that does not exist.
 */
#include "SwayLayouts.h"

#include <gtest/gtest.h>

namespace sorviken::desktop::wayland {
namespace {

// What sway 1.7 lists: the session's keyboard, a program's virtual
// keyboard of one layout (the fix's own), and a pointer.
constexpr char kInputs[] = R"json([
  {"identifier": "0:0:wtype", "name": "wtype", "type": "keyboard",
   "xkb_layout_names": ["English (US)"], "xkb_active_layout_index": 0},
  {"identifier": "1:1:AT_keyboard", "name": "AT keyboard", "type": "keyboard",
   "xkb_layout_names": ["English (US)", "Russian"], "xkb_active_layout_index": 1,
   "xkb_active_layout_name": "Russian"},
  {"identifier": "2:2:mouse", "type": "pointer"},
  {"identifier": "3:3:USB_keyboard", "type": "keyboard",
   "xkb_layout_names": ["English (US)", "Russian"], "xkb_active_layout_index": 1}
])json";

TEST(SwayLayoutsTest, TakesTheKeyboardOfMostLayoutsAndEveryKeyboardLikeIt) {
    // The first entry has one layout and is passed over for the two-layout keyboard after it. Its
    // layouts become the session's, and the other keyboard with the same list joins it, though
    // that entry has no name field.
    const auto found = swayKeyboardsOf(kInputs);
    ASSERT_TRUE(found);
    ASSERT_EQ(found->session.layouts.size(), 2u);
    EXPECT_EQ(found->session.layouts[0].description, "English (US)");
    EXPECT_EQ(found->session.layouts[1].description, "Russian");
    // Counts from zero into the layouts, so 1 is Russian, the active layout of both keyboards
    // taken.
    EXPECT_EQ(found->session.active, 1u);
    EXPECT_EQ(found->identifiers,
              (std::vector<std::string>{"1:1:AT_keyboard", "3:3:USB_keyboard"}));
}

TEST(SwayLayoutsTest, ListsNothingWhereNoKeyboardGivesItsLayouts) {
    // Covers text that is no JSON, JSON of the wrong shape, and keyboards without usable layouts.
    // For two layouts the valid indexes are 0 and 1, so 2 and -1 are both refused.
    for (const char* answer : {
             "",
             "{}",
             "[]",
             "not json",
             R"([{"identifier": "p", "type": "pointer"}])",
             R"([{"identifier": "k", "type": "keyboard"}])",
             // An active index outside the list is no answer to go by.
             R"([{"identifier": "k", "type": "keyboard", "xkb_layout_names": ["A", "B"],
                  "xkb_active_layout_index": 2}])",
             R"([{"identifier": "k", "type": "keyboard", "xkb_layout_names": ["A", "B"],
                  "xkb_active_layout_index": -1}])",
             R"([{"identifier": "k", "type": "keyboard", "xkb_layout_names": [],
                  "xkb_active_layout_index": 0}])",
         }) {
        EXPECT_FALSE(swayKeyboardsOf(answer)) << answer;
    }
}

TEST(SwayLayoutsTest, NamesTheKeyboardQuotedInItsCommand) {
    EXPECT_EQ(swaySwitchCommand("1:1:AT_keyboard", 1),
              R"(input "1:1:AT_keyboard" xkb_switch_layout 1)");
    // Inside the quotes a quote and a backslash each get a backslash in front: a"b\c becomes
    // a\"b\\c. Otherwise the identifier would end early.
    EXPECT_EQ(swaySwitchCommand(R"(a"b\c)", 0), R"(input "a\"b\\c" xkb_switch_layout 0)");
}

TEST(SwayLayoutsTest, ASocketThatIsNotThereReadsNothingAndSwitchesNothing) {
    SwayLayouts layouts("/nonexistent/sway-ipc.sock", std::chrono::milliseconds(200));
    // Both calls report failure through their result, so a caller can go on without layouts.
    EXPECT_FALSE(layouts.read());
    EXPECT_FALSE(layouts.activate(0));
}

} // namespace
} // namespace sorviken::desktop::wayland
