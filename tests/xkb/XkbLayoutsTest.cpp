// Layout pairs read from xkeyboard-config through libxkbcommon: the built-in
// pairs against it, pairs read at run time, the designed table against its
// us,ru, and the pairs that cannot be read.

#include "XkbLayouts.h"
#include "BuiltInLayouts.h"
#include "LayoutConversion.h"
#include "LayoutWalk.h"
#include "UnicodeConversion.h"
#include "Utf8.h"

#include <xkbcommon/xkbcommon.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

namespace sorviken {
namespace {

// Where libxkbcommon looks unless told otherwise.
bool xkeyboardConfigInstalled() {
    const char* root = std::getenv("XKB_CONFIG_ROOT");
    return std::filesystem::exists(std::filesystem::path(root ? root : "/usr/share/X11/xkb") /
                                   "rules" / "evdev");
}

#define SKIP_WITHOUT_XKEYBOARD_CONFIG()                                                            \
    if (!xkeyboardConfigInstalled()) {                                                             \
        GTEST_SKIP() << "xkeyboard-config (Debian's xkb-data) is not installed";                   \
    }

// From xkeyboard-config alone, as the built-in pairs were read: a layout of
// the user's own (~/.config/xkb) must not change what these tests expect.
LayoutPair read(std::string_view typedOn, std::string_view meant) {
    const xkb::LayoutPairReading reading =
        xkb::readLayoutPair(typedOn, meant, xkb::LayoutSources::SystemOnly);
    EXPECT_TRUE(reading.pair) << typedOn << "," << meant << ": " << reading.error;
    return reading.pair.value_or(LayoutPair{});
}

std::string utf8(char32_t c) {
    char bytes[kMaxUtf8SequenceLength];
    return std::string(bytes, writeUtf8(c, bytes));
}

TEST(XkbLayouts, TheBuiltInPairsAreWhatXkeyboardConfigSaysKeyByKey) {
    SKIP_WITHOUT_XKEYBOARD_CONFIG();
    const std::vector<LayoutPair> builtIn = builtInLayoutPairs();
    ASSERT_EQ(builtIn.size(), 2u);
    for (const LayoutPair& pair : builtIn) {
        const LayoutPair read = sorviken::read(pair.typedOn.name, pair.meant.name);
        EXPECT_EQ(pair.typedOn, read.typedOn);
        EXPECT_EQ(pair.meant, read.meant);
        ASSERT_EQ(pair.keys.size(), read.keys.size()) << pair.spelling();
        for (std::size_t k = 0; k < pair.keys.size(); ++k) {
            EXPECT_EQ(pair.keys[k], read.keys[k]) << pair.spelling() << " key " << k;
        }
        // Typed on the other layout, the same keys.
        EXPECT_EQ(builtInLayoutPair(pair.meant.name, pair.typedOn.name)->keys,
                  sorviken::read(pair.meant.name, pair.typedOn.name).keys);
    }
}

TEST(XkbLayouts, PairsReadAtRunTimeConvertWords) {
    SKIP_WITHOUT_XKEYBOARD_CONFIG();
    const struct {
        const char* typedOn;
        const char* meant;
        const char* in;
        const char* out;
    } cases[] = {
        {"us", "de", "ywei Yimmer", "zwei Zimmer"},
        {"us", "de", "Gr[-e", "Grüße"},
        {"de", "us", "Zes", "Yes"},
        {"us", "de(nodeadkeys)", "=", "´"},
        {"us", "fr", ";qison", "maison"},
        {"us", "il", "akuo", "שלום"},
        {"us", "bg", "po,dlex", "здравей"},
        {"us", "ua", "ghbdsn", "привіт"},
        {"us", "ru", "ghbdtn", "привет"},
    };
    for (const auto& c : cases) {
        const LayoutPair pair = read(c.typedOn, c.meant);
        const LayoutTables tables(pair);
        EXPECT_EQ(convertUtf8ByLayout(tables, c.in), c.out) << c.typedOn << "," << c.meant;
    }
}

TEST(XkbLayouts, RuntimePairsConvertAsTheirWalk) {
    SKIP_WITHOUT_XKEYBOARD_CONFIG();
    std::string text;
    for (char32_t c = 0; c < 0x3000; ++c) {
        if (c < 0xD800 || c > 0xDFFF) {
            text += utf8(c);
        }
    }
    for (const char* other : {"de", "fr", "il", "bg", "ru", "gr", "ara"}) {
        for (const LayoutPair& pair : {read("us", other), read(other, "us")}) {
            const LayoutTables tables(pair);
            EXPECT_TRUE(convertUtf8ByLayout(tables, text) == convertUtf8ByLayoutWalk(pair, text))
                << pair.spelling();
        }
    }
}

// Where the Russian layout of xkeyboard-config and the designed table part:
// the designed table folds a capital before it looks it up, so on ru the
// shifted Б Ж Х Ъ Э Ю give what their keys give unshifted on us; and the
// extra key left of Z, which the designed table has no row for, gives |
// with Shift on ru and > on us. docs/user-guide.md lists the same.
TEST(XkbLayouts, UsRuAgreesWithTheDesignedTableWhereItDefinesAKey) {
    SKIP_WITHOUT_XKEYBOARD_CONFIG();
    const LayoutPair usRu = read("us", "ru");
    const LayoutPair ruUs = usRu.reversed();
    std::set<char32_t> differ;
    for (char32_t c = 0x20; c < 0x3000; ++c) {
        EXPECT_EQ(convertByLayoutWalk(usRu.keys, c), convertCodePointByWalk(Direction::EngRus, c))
            << "us,ru " << utf8(c);
        if (convertByLayoutWalk(ruUs.keys, c) != convertCodePointByWalk(Direction::RusEng, c)) {
            differ.insert(c);
        }
    }
    const std::set<char32_t> listed = {U'Б', U'Ж', U'Х', U'Ъ', U'Э', U'Ю', U'|'};
    EXPECT_EQ(differ, listed);
    const struct {
        char32_t typed, designed, xkb;
    } listedCases[] = {
        {U'Б', U',', U'<'},  {U'Ж', U';', U':'}, {U'Х', U'[', U'{'}, {U'Ъ', U']', U'}'},
        {U'Э', U'\'', U'"'}, {U'Ю', U'.', U'>'}, {U'|', U'|', U'>'},
    };
    for (const auto& c : listedCases) {
        EXPECT_EQ(convertCodePointByWalk(Direction::RusEng, c.typed), c.designed) << utf8(c.typed);
        EXPECT_EQ(convertByLayoutWalk(ruUs.keys, c.typed), c.xkb) << utf8(c.typed);
    }
}

TEST(XkbLayouts, PairsThatCannotBeReadAreRefusedWithTheirReason) {
    SKIP_WITHOUT_XKEYBOARD_CONFIG();
    const struct {
        const char* typedOn;
        const char* meant;
        const char* error; // a part of the message
    } cases[] = {
        {"us", "xx", "unknown layout 'xx'"},
        {"qq", "ua", "unknown layout 'qq'"},
        {"us", "ua(nonsense)", "unknown layout 'ua(nonsense)'"},
        {"us", "ua,ru", "'ua,ru' is not a layout name"},
        {"us", "ua+ru", "'ua+ru' is not a layout name"},
        {"us", "", "'' is not a layout name"},
        {"us", "ua(", "'ua(' is not a layout name"},
        {"ru", "ua", "neither ru nor ua has Latin letters"},
        {"by", "ua", "neither by nor ua has Latin letters"},
        {"us", "us", "give the same characters on every key"},
    };
    for (const auto& c : cases) {
        const xkb::LayoutPairReading reading = xkb::readLayoutPair(c.typedOn, c.meant);
        EXPECT_FALSE(reading.pair) << c.typedOn << "," << c.meant;
        EXPECT_NE(reading.error.find(c.error), std::string::npos) << reading.error;
    }
}

struct KeymapFree {
    void operator()(xkb_keymap* keymap) const { xkb_keymap_unref(keymap); }
};
using Context = std::unique_ptr<xkb_context, decltype(&xkb_context_unref)>;

// A session's keymap of two layouts, as a desktop builds it from the names
// it is configured with: each layout of it typed on, the other meant.
TEST(XkbLayouts, TheTwoLayoutsOfAKeymapBuiltFromNames) {
    SKIP_WITHOUT_XKEYBOARD_CONFIG();
    Context context(xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES), &xkb_context_unref);
    ASSERT_TRUE(context);
    const xkb_rule_names names{"evdev", "pc105", "us,de", ",", ""};
    std::unique_ptr<xkb_keymap, KeymapFree> keymap(
        xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS));
    ASSERT_TRUE(keymap);
    const xkb::LayoutPairReading forward = xkb::readLayoutPair(keymap.get(), 0, 1, "us", "de");
    ASSERT_TRUE(forward.pair) << forward.error;
    EXPECT_EQ(forward.pair->typedOn.description, "English (US)");
    EXPECT_EQ(forward.pair->meant.description, "German");
    EXPECT_EQ(convertUtf8ByLayout(LayoutTables(*forward.pair), "ywei Yimmer"), "zwei Zimmer");
    const xkb::LayoutPairReading backward = xkb::readLayoutPair(keymap.get(), 1, 0, "de", "us");
    ASSERT_TRUE(backward.pair) << backward.error;
    EXPECT_EQ(convertUtf8ByLayout(LayoutTables(*backward.pair), "Zes"), "Yes");
    // A layout the keymap does not have.
    const xkb::LayoutPairReading third = xkb::readLayoutPair(keymap.get(), 0, 2, "us", "fr");
    EXPECT_FALSE(third.pair);
    EXPECT_NE(third.error.find("the keymap has no layout 3"), std::string::npos) << third.error;
}

TEST(XkbLayouts, AKeymapWithoutTheKeysOrTheLayoutsIsNoPair) {
    std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context(
        xkb_context_new(XKB_CONTEXT_NO_DEFAULT_INCLUDES), &xkb_context_unref);
    ASSERT_TRUE(context);
    // Two layouts, named, but not one key with a symbol; then one key with
    // a character on the first layout alone.
    const char* empty = R"(xkb_keymap {
        xkb_keycodes { minimum = 8; maximum = 255; <AD01> = 24; };
        xkb_types { };
        xkb_compat { };
        xkb_symbols { name[Group1] = "One"; name[Group2] = "Two"; };
    };)";
    const char* oneSided = R"(xkb_keymap {
        xkb_keycodes { minimum = 8; maximum = 255; <AD01> = 24; };
        xkb_types { };
        xkb_compat { };
        xkb_symbols { key <AD01> { [ q, Q ] }; };
    };)";
    for (const char* text : {empty, oneSided}) {
        std::unique_ptr<xkb_keymap, KeymapFree> keymap(xkb_keymap_new_from_string(
            context.get(), text, XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS));
        if (!keymap) {
            FAIL() << "the keymap does not compile";
        }
        const xkb::LayoutPairReading reading = xkb::readLayoutPair(keymap.get(), 0, 1, "a", "b");
        EXPECT_FALSE(reading.pair);
        EXPECT_NE(reading.error.find("no key can be matched"), std::string::npos) << reading.error;
    }
}

} // namespace
} // namespace sorviken
