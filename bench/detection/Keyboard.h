#pragma once

// What a person gets who types text on the wrong layout, key by key: each
// character comes from the key, with its Shift state, that gives it on the
// layout meant, read on the layout that is active. The core's conversion
// is the reading of a key on the other layout for every ASCII character
// (README: each character becomes what the same key gives there), so the
// keys are taken from it; what no key of the meant layout gives (« or a
// letter of another alphabet) is typed as it is.

#include <string>
#include <string_view>

namespace sorviken::bench {

// Russian text typed with the US layout active: Б is Shift and the key of
// б, so it comes out as <, where the core's conversion of Б gives ,.
std::string typeOnUsLayout(std::string_view russian);

// English text typed with the Russian layout active: : comes out as Ж.
std::string typeOnRussianLayout(std::string_view english);

} // namespace sorviken::bench
