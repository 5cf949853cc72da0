#pragma once

// A pair of keyboard layouts, key by key: what each key gives on the layout
// typed on and on the layout meant, alone and with Shift. Beside the
// designed pair (KeyPairs.h, with its own rules), any two layouts convert
// this way: the built-in pairs (BuiltInLayouts.h) and those read from
// xkeyboard-config at run time (src/xkb/). Header-only, so that the reader
// and the generator of the built-in pairs need nothing else of the core.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace sorviken {

// Level 1 is the key alone, level 2 the key with Shift.
inline constexpr std::size_t kLayoutLevels = 2;

// What one key gives on each layout, at levels 1 and 2; 0 where it gives no
// character there (a dead key, a key the layout leaves empty).
struct KeyCharacters {
    std::array<char32_t, kLayoutLevels> typed{};
    std::array<char32_t, kLayoutLevels> meant{};

    friend constexpr bool operator==(const KeyCharacters&, const KeyCharacters&) = default;
};

// One layout of a pair: its xkb name, as `ua` or `de(nodeadkeys)`, and what
// xkeyboard-config calls it ("Ukrainian").
struct LayoutName {
    std::string name;
    std::string description;

    friend bool operator==(const LayoutName&, const LayoutName&) = default;
};

// The keys in their order, which matters: where a character stands on two
// keys of the layout typed on, the first key wins, level 1 before level 2.
struct LayoutPair {
    LayoutName typedOn;
    LayoutName meant;
    std::vector<KeyCharacters> keys;

    // "us,ua", as the filter's --layouts spells it.
    std::string spelling() const { return typedOn.name + "," + meant.name; }

    // The same keys, typed on the other layout.
    LayoutPair reversed() const {
        LayoutPair other{meant, typedOn, keys};
        for (KeyCharacters& key : other.keys) {
            std::swap(key.typed, key.meant);
        }
        return other;
    }
};

} // namespace sorviken
