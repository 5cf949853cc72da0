#pragma once

// The pair of layouts that --layouts names: a built-in pair, or two layouts
// read from xkeyboard-config. Chosen before any input is read, so that a
// pair that cannot convert is refused with nothing written.

#include "LayoutPair.h"

#include <optional>
#include <string>
#include <string_view>

namespace sorviken::cli {

struct LayoutChoice {
    std::optional<LayoutPair> pair;
    std::string error; // when there is no pair: why, for the user
};

// `spelling` is TYPED,MEANT, as us,ua.
LayoutChoice chooseLayouts(std::string_view spelling);

// What --layouts alone prints: the built-in pairs, the designed pair, and
// the layouts xkeyboard-config has.
std::string layoutListText();

} // namespace sorviken::cli
