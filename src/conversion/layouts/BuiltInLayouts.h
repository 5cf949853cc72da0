#pragma once

// The layout pairs built in: read from xkeyboard-config at build time, so
// that they convert without it, and the same on every machine the program
// is built for. Each converts in both orders.

#include "LayoutPair.h"

#include <optional>
#include <string_view>
#include <vector>

namespace sorviken {

// The pairs as they were generated, each typed on its first layout (us,ua
// and us,by).
std::vector<LayoutPair> builtInLayoutPairs();

// The built-in pair of these two layouts, in this order, if there is one.
std::optional<LayoutPair> builtInLayoutPair(std::string_view typedOn, std::string_view meant);

} // namespace sorviken
