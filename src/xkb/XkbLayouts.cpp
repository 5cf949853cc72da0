#include "XkbLayouts.h"

#include "LayoutPairCheck.h"

#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <utility>

namespace sorviken::xkb {

namespace {

// The keys a user types text with: the rows of digits and letters, the
// keys beside them, and the extra keys of some keyboards (the one left of
// Z, and those of Brazilian and Japanese keyboards).
constexpr const char* kTypingKeys[] = {
    "TLDE", "AE01", "AE02", "AE03", "AE04", "AE05", "AE06", "AE07", "AE08", "AE09", "AE10",
    "AE11", "AE12", "AE13", "AD01", "AD02", "AD03", "AD04", "AD05", "AD06", "AD07", "AD08",
    "AD09", "AD10", "AD11", "AD12", "AC01", "AC02", "AC03", "AC04", "AC05", "AC06", "AC07",
    "AC08", "AC09", "AC10", "AC11", "AC12", "BKSL", "AB01", "AB02", "AB03", "AB04", "AB05",
    "AB06", "AB07", "AB08", "AB09", "AB10", "AB11", "LSGT",
};

struct ContextFree {
    void operator()(xkb_context* context) const { xkb_context_unref(context); }
};
struct KeymapFree {
    void operator()(xkb_keymap* keymap) const { xkb_keymap_unref(keymap); }
};
using Context = std::unique_ptr<xkb_context, ContextFree>;
using Keymap = std::unique_ptr<xkb_keymap, KeymapFree>;

// Where xkeyboard-config is, as libxkbcommon finds it.
std::string xkeyboardConfigRoot() {
    const char* root = std::getenv("XKB_CONFIG_ROOT");
    return root != nullptr && *root ? root : "/usr/share/X11/xkb";
}

// The library's messages (a layout it cannot find, a file with faults) are
// not for the user of a filter: an error of our own says what went wrong.
Context quietContext(LayoutSources sources) {
    // Without its include paths at first: adding them may already fail
    // (xkeyboard-config not installed), and the library would say so.
    Context context(xkb_context_new(static_cast<xkb_context_flags>(
        XKB_CONTEXT_NO_DEFAULT_INCLUDES | XKB_CONTEXT_NO_ENVIRONMENT_NAMES)));
    if (!context) {
        return context;
    }
    xkb_context_set_log_level(context.get(), XKB_LOG_LEVEL_CRITICAL);
    xkb_context_set_log_fn(context.get(), [](xkb_context*, xkb_log_level, const char*, va_list) {});
    if (sources == LayoutSources::SystemOnly) {
        xkb_context_include_path_append(context.get(), xkeyboardConfigRoot().c_str());
    } else {
        xkb_context_include_path_append_default(context.get());
    }
    return context;
}

// The character of one key at one level of a layout, or 0.
char32_t characterAt(xkb_keymap* keymap, xkb_keycode_t key, xkb_layout_index_t layout,
                     xkb_level_index_t level) {
    const xkb_layout_index_t layouts = xkb_keymap_num_layouts_for_key(keymap, key);
    if (layouts == 0) {
        return 0;
    }
    // A key with fewer layouts than the keymap gives, on the others, what
    // its layouts give in turn, as xkb wraps a group that is out of range.
    const xkb_layout_index_t effective = layout < layouts ? layout : layout % layouts;
    if (level >= xkb_keymap_num_levels_for_key(keymap, key, effective)) {
        return 0;
    }
    const xkb_keysym_t* symbols = nullptr;
    if (xkb_keymap_key_get_syms_by_level(keymap, key, effective, level, &symbols) != 1) {
        return 0;
    }
    const char32_t c = xkb_keysym_to_utf32(symbols[0]);
    return c < 0x20 || c == 0x7F ? 0 : c;
}

struct LayoutSpelling {
    std::string layout;
    std::string variant;
};

// "de(nodeadkeys)" -> de and nodeadkeys. Only the characters xkb names use,
// so that nothing in a name can reach the rules as syntax.
std::optional<LayoutSpelling> spellingOf(std::string_view name) {
    const auto allowed = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-';
    };
    LayoutSpelling spelling;
    const std::size_t open = name.find('(');
    spelling.layout = std::string(name.substr(0, open));
    if (open != std::string_view::npos) {
        if (name.back() != ')' || open + 2 >= name.size()) {
            return std::nullopt;
        }
        spelling.variant = std::string(name.substr(open + 1, name.size() - open - 2));
    }
    if (spelling.layout.empty() ||
        !std::all_of(spelling.layout.begin(), spelling.layout.end(), allowed) ||
        !std::all_of(spelling.variant.begin(), spelling.variant.end(), allowed)) {
        return std::nullopt;
    }
    return spelling;
}

Keymap compile(xkb_context* context, const std::string& layouts, const std::string& variants) {
    xkb_rule_names names{};
    names.rules = "evdev";
    names.model = "pc105";
    names.layout = layouts.c_str();
    names.variant = variants.c_str();
    names.options = "";
    return Keymap(xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS));
}

std::string layoutDescription(xkb_keymap* keymap, xkb_layout_index_t layout) {
    const char* name = xkb_keymap_layout_get_name(keymap, layout);
    return name != nullptr ? name : "";
}

// The pair of layout `typedOn` of one keymap and layout `meant` of
// another (or the same one), key by key.
LayoutPairReading readKeys(xkb_keymap* typedKeymap, xkb_layout_index_t typedOn,
                           xkb_keymap* meantKeymap, xkb_layout_index_t meant,
                           const std::string& typedName, const std::string& meantName) {
    LayoutPairReading reading;
    LayoutPair pair;
    pair.typedOn.name = typedName;
    pair.meant.name = meantName;
    pair.typedOn.description = layoutDescription(typedKeymap, typedOn);
    pair.meant.description = layoutDescription(meantKeymap, meant);

    std::vector<std::pair<xkb_keycode_t, const char*>> keys;
    for (const char* name : kTypingKeys) {
        const xkb_keycode_t key = xkb_keymap_key_by_name(typedKeymap, name);
        if (key != XKB_KEYCODE_INVALID) {
            keys.emplace_back(key, name);
        }
    }
    std::sort(keys.begin(), keys.end());
    for (const auto& [key, name] : keys) {
        const xkb_keycode_t meantKey = xkb_keymap_key_by_name(meantKeymap, name);
        KeyCharacters characters;
        for (xkb_level_index_t level = 0; level < kLayoutLevels; ++level) {
            characters.typed[level] = characterAt(typedKeymap, key, typedOn, level);
            characters.meant[level] = meantKey == XKB_KEYCODE_INVALID
                                          ? 0
                                          : characterAt(meantKeymap, meantKey, meant, level);
        }
        if (characters != KeyCharacters{}) {
            pair.keys.push_back(characters);
        }
    }
    reading.error = layoutPairProblem(pair);
    if (reading.error.empty()) {
        reading.pair = std::move(pair);
    }
    return reading;
}

} // namespace

LayoutPairReading readLayoutPair(xkb_keymap* keymap, unsigned typedOn, unsigned meant,
                                 const std::string& typedName, const std::string& meantName) {
    const xkb_layout_index_t layouts = keymap != nullptr ? xkb_keymap_num_layouts(keymap) : 0;
    if (typedOn >= layouts || meant >= layouts) {
        LayoutPairReading reading;
        reading.error = "the keymap has no layout " + std::to_string(std::max(typedOn, meant) + 1) +
                        " for " + typedName + "," + meantName + ", so no key can be matched";
        return reading;
    }
    return readKeys(keymap, typedOn, keymap, meant, typedName, meantName);
}

LayoutPairReading readLayoutPair(std::string_view typedOn, std::string_view meant,
                                 LayoutSources sources) {
    LayoutPairReading reading;
    const auto typedSpelling = spellingOf(typedOn);
    const auto meantSpelling = spellingOf(meant);
    for (const auto& [spelling, name] :
         {std::pair{typedSpelling, typedOn}, {meantSpelling, meant}}) {
        if (!spelling) {
            reading.error = "'" + std::string(name) +
                            "' is not a layout name: write it as xkb does, as ua or de(nodeadkeys)";
            return reading;
        }
    }
    const Context context = quietContext(sources);
    if (!context || !std::filesystem::exists(std::filesystem::path(xkeyboardConfigRoot()) /
                                             "rules" / "evdev")) {
        reading.error = "xkeyboard-config (Debian's xkb-data) is not installed, so only the "
                        "built-in pairs convert";
        return reading;
    }
    // Each layout alone, as the first of its keymap: a key that a layout
    // defines only as the first (the one left of Z, on us) then gives its
    // own characters, whatever the order of the session's layouts.
    const Keymap typedKeymap =
        compile(context.get(), typedSpelling->layout, typedSpelling->variant);
    const Keymap meantKeymap =
        compile(context.get(), meantSpelling->layout, meantSpelling->variant);
    for (const auto& [keymap, name] :
         {std::pair{typedKeymap.get(), typedOn}, {meantKeymap.get(), meant}}) {
        if (keymap == nullptr) {
            const bool variant = name.find('(') != std::string_view::npos;
            reading.error = "unknown layout '" + std::string(name) +
                            "': xkeyboard-config has no such layout" +
                            (variant ? " or variant" : "");
            return reading;
        }
    }
    return readKeys(typedKeymap.get(), 0, meantKeymap.get(), 0, std::string(typedOn),
                    std::string(meant));
}

// From the list of the evdev rules, the plain-text form of what the rules
// offer: under "! layout", a name and its description a line. (Reading it
// needs nothing but the file; the registry library would bring an XML
// parser and ICU into the filter's start-up.)
std::vector<KnownLayout> knownLayouts() {
    const char* root = std::getenv("XKB_CONFIG_ROOT");
    std::ifstream list(
        std::filesystem::path(root != nullptr && *root ? root : "/usr/share/X11/xkb") / "rules" /
        "evdev.lst");
    std::vector<KnownLayout> layouts;
    bool inLayouts = false;
    for (std::string line; std::getline(list, line);) {
        if (line.starts_with("!")) {
            inLayouts = line == "! layout";
            continue;
        }
        const std::size_t nameStart = line.find_first_not_of(' ');
        if (!inLayouts || nameStart == std::string::npos) {
            continue;
        }
        const std::size_t nameEnd = line.find(' ', nameStart);
        const std::size_t descriptionStart =
            nameEnd == std::string::npos ? nameEnd : line.find_first_not_of(' ', nameEnd);
        if (descriptionStart == std::string::npos) {
            continue;
        }
        layouts.push_back(
            {line.substr(nameStart, nameEnd - nameStart), line.substr(descriptionStart)});
    }
    std::sort(layouts.begin(), layouts.end(),
              [](const KnownLayout& a, const KnownLayout& b) { return a.name < b.name; });
    layouts.erase(
        std::unique(layouts.begin(), layouts.end(),
                    [](const KnownLayout& a, const KnownLayout& b) { return a.name == b.name; }),
        layouts.end());
    return layouts;
}

} // namespace sorviken::xkb
