#include "x11/HotkeyKeycode.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

namespace sorviken::desktop::x11 {
namespace {

// A few keys of a US keyboard with a Russian second group, as the server
// lists them: plain, shifted, then the second group's plain and shifted,
// then AltGr's levels.
KeyboardMapping usAndRussianKeys() {
    KeyboardMapping mapping;
    // Row 0 of the table is keycode 10, so a row's keycode is its index plus 10; the numbers
    // beside the rows follow from this.
    mapping.firstKeycode = 10;
    // The symbols lie in one flat list, six to a key. Level n of keycode k is at (k - 10) * 6 + n:
    // the shifted "+" of key 11 is at 1 * 6 + 1 = 7. A row with fewer than six entries would shift
    // all the keys after it, so unused levels are filled with 0.
    mapping.symbolsPerKeycode = 6;
    const std::vector<std::vector<xcb_keysym_t>> keys = {
        {XK_1, XK_exclam, XK_1, XK_exclam, XK_onesuperior, XK_exclamdown}, // 10
        {XK_equal, XK_plus, XK_equal, XK_plus, XK_multiply, XK_division},  // 11
        {XK_Tab, XK_ISO_Left_Tab, XK_Tab, XK_ISO_Left_Tab, 0, 0},          // 12
        {XK_q, XK_Q, XK_Cyrillic_shorti, XK_Cyrillic_SHORTI, 0, 0},        // 13
        {XK_e, XK_E, XK_Cyrillic_u, XK_Cyrillic_U, XK_EuroSign, 0},        // 14
        {XK_KP_Add, XK_KP_Add, XK_KP_Add, XK_KP_Add, 0, 0},                // 15
        {XK_plus, 0, XK_plus, 0, 0, 0},                                    // 16
        {XK_Pause, XK_Break, XK_Pause, XK_Break, 0, 0},                    // 17
    };
    for (const auto& key : keys) {
        mapping.keysyms.insert(mapping.keysyms.end(), key.begin(), key.end());
    }
    return mapping;
}

struct KeycodeCase {
    std::string text;
    xcb_keycode_t keycode;
    // The modifiers to grab, which can be more than those written: "Ctrl+!" also needs Shift.
    std::uint16_t modifiers;
};

void PrintTo(const KeycodeCase& c, std::ostream* out) {
    *out << '"' << c.text << '"';
}

class HotkeyKeycodeTest : public ::testing::TestWithParam<KeycodeCase> {};

TEST_P(HotkeyKeycodeTest, GrabsTheKeyWithTheModifiersThatProduceTheSymbol) {
    const KeycodeCase& expected = GetParam();
    const HotkeyParse parsed = parseHotkey(expected.text);
    // Must stop the test on failure, since the hotkey is dereferenced just below.
    ASSERT_TRUE(parsed.hotkey) << parsed.error;
    const KeyToGrab key = keyToGrab(usAndRussianKeys(), *parsed.hotkey);
    EXPECT_EQ(key.error, "");
    // xcb_keycode_t is an 8-bit type that would be printed as a character; the cast makes a
    // failure show the number.
    EXPECT_EQ(int(key.keycode), int(expected.keycode));
    EXPECT_EQ(key.modifiers, expected.modifiers);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, HotkeyKeycodeTest,
    // The modifiers as the X server takes them: Alt on Mod1,
    // Super on Mod4.
    ::testing::Values(
        // "!" is Shift+1: grabbing key 10 with Ctrl alone would take Ctrl+1.
        KeycodeCase{"Ctrl+!", 10, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT},
        KeycodeCase{"Ctrl+Shift+!", 10, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT},
        KeycodeCase{"Ctrl+1", 10, XCB_MOD_MASK_CONTROL},
        KeycodeCase{"Alt+Shift+1", 10, XCB_MOD_MASK_1 | XCB_MOD_MASK_SHIFT},
        KeycodeCase{"Ctrl+Q", 13, XCB_MOD_MASK_CONTROL},
        KeycodeCase{"Ctrl+Shift+Q", 13, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT},
        KeycodeCase{"Backtab", 12, XCB_MOD_MASK_SHIFT}, KeycodeCase{"Pause", 17, 0},
        // A key that has the symbol on its plain level beats one that has it
        // shifted.
        KeycodeCase{"Meta++", 16, XCB_MOD_MASK_4}));

TEST(HotkeyKeycodeRefusalTest, RefusesSymbolsOfOtherLevelsAndMissingOnes) {
    // The reason is a fragment to be found in the message, not the whole message.
    struct Refusal {
        xcb_keysym_t keysym;
        const char* reason;
    };
    // The euro sign is on the fifth level of key 14 and the Cyrillic letter on the third of key
    // 13: both exist, but not on the plain or shifted level of the first group. F5 is on no key,
    // which must give a different reason.
    for (const Refusal refusal : {Refusal{XK_EuroSign, "AltGr or on another layout"},
                                  Refusal{XK_Cyrillic_shorti, "AltGr or on another layout"},
                                  Refusal{XK_F5, "the keyboard has no key"}}) {
        // The third field is the text the user wrote. It is deliberately unlike any key's name, so
        // finding it in the error shows that the message quotes this field.
        const Hotkey hotkey{refusal.keysym, kControlModifier, "the written key"};
        const KeyToGrab key = keyToGrab(usAndRussianKeys(), hotkey);
        // A refusal leaves the keycode at 0, which is no valid key in X, where keycodes start at
        // 8.
        EXPECT_EQ(int(key.keycode), 0) << std::hex << refusal.keysym;
        EXPECT_NE(key.error.find(refusal.reason), std::string::npos) << key.error;
        EXPECT_NE(key.error.find("the written key"), std::string::npos) << key.error;
    }
}

} // namespace
} // namespace sorviken::desktop::x11

namespace sorviken::desktop::x11 {
namespace {

TEST(KeycodesHoldingTest, FindsEveryKeyWithTheSymbolOnAnyLevelOnce) {
    const KeyboardMapping mapping = usAndRussianKeys();
    // "+" is on the plain level of key 16 and the shifted levels of key 11.
    EXPECT_EQ(keycodesHolding(mapping, XK_plus), (std::vector<xcb_keycode_t>{11, 16}));
    // The symbol fills four levels of key 15, yet the key is listed once; a repeated keycode would
    // fail this comparison.
    EXPECT_EQ(keycodesHolding(mapping, XK_KP_Add), (std::vector<xcb_keycode_t>{15}));
    EXPECT_TRUE(keycodesHolding(mapping, XK_Num_Lock).empty());
    // A mapping without any keys gives an empty list as well.
    EXPECT_TRUE(keycodesHolding(KeyboardMapping{}, XK_plus).empty());
}

// The keys the fix sends (Ctrl+C, Ctrl+V, Shift+Home) are found whichever
// layout comes first: with "ru,us" the first group holds Cyrillic letters.
TEST(KeysTheFixSends, AreFoundInTheSecondLayoutWhereTheFirstLacksThem) {
    KeyboardMapping russianFirst;
    russianFirst.firstKeycode = 20;
    russianFirst.symbolsPerKeycode = 4;
    russianFirst.keysyms = {
        XK_Cyrillic_es, XK_Cyrillic_ES, XK_c,    XK_C,    // 20
        XK_Cyrillic_em, XK_Cyrillic_EM, XK_v,    XK_V,    // 21
        XK_Home,        XK_Home,        XK_Home, XK_Home, // 22
        XK_c,           XK_C,           0,       0,       // 23: a key that types c first
    };
    EXPECT_EQ(int(keycodeOnPlainLevel(russianFirst, XK_c)), 23);
    EXPECT_EQ(int(keycodeOnPlainLevel(russianFirst, XK_v)), 21);
    EXPECT_EQ(int(keycodeOnPlainLevel(russianFirst, XK_Home)), 22);
    EXPECT_EQ(int(keycodeOnPlainLevel(russianFirst, XK_Cyrillic_es)), 20);
    // A shifted level is no plain level in either layout.
    EXPECT_EQ(int(keycodeOnPlainLevel(russianFirst, XK_C)), 0);
    EXPECT_EQ(int(keycodeOnPlainLevel(KeyboardMapping{}, XK_c)), 0);
}

} // namespace
} // namespace sorviken::desktop::x11
