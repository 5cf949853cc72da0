#pragma once

// The form of a built-in layout pair in the header generated at build time
// (src/xkb/GenerateLayoutKeys.cpp): constant data, turned into a
// LayoutPair when it is chosen.

#include "LayoutPair.h"

#include <span>
#include <string_view>

namespace sorviken::built_in {

struct BuiltInLayoutName {
    std::string_view name;
    std::string_view description;
};

struct BuiltInLayoutPair {
    BuiltInLayoutName typedOn;
    BuiltInLayoutName meant;
    std::span<const KeyCharacters> keys;
};

} // namespace sorviken::built_in
