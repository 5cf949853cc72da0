/*
 * Checks the two steps a written hotkey passes through. parseHotkey turns the text into a key
 * symbol and modifier bits or gives an error, and whyRefusedAsHotkey then turns down some hotkeys
 * that parsed well. The refusal tests therefore parse first and ask for the reason second.
 */
#include "Hotkey.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

namespace sorviken::desktop {
namespace {

struct HotkeyCase {
    std::string text;
    std::uint32_t keysym;
    std::uint16_t modifiers;
};

// GoogleTest prints a failing case through this; the quotes keep the spaces around a text like "
// Print " visible.
void PrintTo(const HotkeyCase& c, std::ostream* out) {
    *out << '"' << c.text << '"';
}

class HotkeyParseTest : public ::testing::TestWithParam<HotkeyCase> {};

TEST_P(HotkeyParseTest, GivesTheKeySymbolAndModifiers) {
    const auto& expected = GetParam();
    const HotkeyParse parsed = parseHotkey(expected.text);
    // An assertion rather than an expectation, since the lines below dereference the hotkey.
    ASSERT_TRUE(parsed.hotkey) << parsed.error;
    EXPECT_EQ(parsed.hotkey->keysym, expected.keysym) << std::hex << parsed.hotkey->keysym;
    EXPECT_EQ(parsed.hotkey->modifiers, expected.modifiers);
}

// A letter key is expected as its lower-case symbol however it is written: "Ctrl+Shift+K" gives
// XK_k, with Shift only among the modifiers.
INSTANTIATE_TEST_SUITE_P(
    QtKeySequences, HotkeyParseTest,
    ::testing::Values(HotkeyCase{"Pause", XK_Pause, 0},
                      HotkeyCase{"Ctrl+Shift+K", XK_k, kControlModifier | kShiftModifier},
                      HotkeyCase{"ctrl+shift+k", XK_k, kControlModifier | kShiftModifier},
                      HotkeyCase{"Alt+F12", XK_F12, kAltModifier},
                      HotkeyCase{"Meta+Space", XK_space, kSuperModifier},
                      HotkeyCase{"Ctrl+Alt+Del", XK_Delete, kControlModifier | kAltModifier},
                      HotkeyCase{"Shift+ScrollLock", XK_Scroll_Lock, kShiftModifier},
                      HotkeyCase{"F1", XK_F1, 0}, HotkeyCase{"F35", XK_F35, 0},
                      HotkeyCase{"Ctrl+1", XK_1, kControlModifier},
                      HotkeyCase{"Ctrl+PgDown", XK_Next, kControlModifier},
                      HotkeyCase{"  Print ", XK_Print, 0}));

TEST(HotkeyRefusalTest, RefusesWhatIsNoSingleKey) {
    for (const std::string text : {"", "   ", "Ctrl", "Ctrl+Shift", "Nonsense", "Ctrl+K, Ctrl+L"}) {
        const HotkeyParse parsed = parseHotkey(text);
        EXPECT_FALSE(parsed.hotkey) << "'" << text << "' gave key symbol " << std::hex
                                    << (parsed.hotkey ? parsed.hotkey->keysym : 0);
        EXPECT_FALSE(parsed.error.empty()) << text;
    }
}

// A key that the fix sends itself would start it again from within.
TEST(HotkeyRefusalTest, RefusesTheKeysTheFixSends) {
    // The spelling "ctrl+c" stands beside "Ctrl+C" because the refusal must quote the hotkey as it
    // was written, not in a normalised form.
    for (const std::string text : {"Ctrl+C", "ctrl+c", "Ctrl+V", "Shift+Insert", "Shift+Del",
                                   "Ctrl+Shift+C", "Ctrl+Shift+V", "Shift+Home", "Right"}) {
        const HotkeyParse parsed = parseHotkey(text);
        ASSERT_TRUE(parsed.hotkey) << text << ": " << parsed.error;
        const auto refused = whyRefusedAsHotkey(*parsed.hotkey);
        ASSERT_TRUE(refused) << text;
        EXPECT_NE(refused->find(text), std::string::npos) << *refused;
    }
    // Near misses: the key and its modifiers are judged together, so C with Ctrl+Alt or Shift
    // alone passes, as does Insert without Shift.
    for (const std::string text : {"Pause", "Ctrl+Shift+K", "Ctrl+Alt+C", "Shift+C", "Insert"}) {
        const HotkeyParse parsed = parseHotkey(text);
        ASSERT_TRUE(parsed.hotkey) << text;
        EXPECT_FALSE(whyRefusedAsHotkey(*parsed.hotkey)) << text;
    }
}

} // namespace
} // namespace sorviken::desktop
