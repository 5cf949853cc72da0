#pragma once

// Layout pairs read from xkeyboard-config through libxkbcommon: at build
// time for the built-in pairs (GenerateLayoutKeys.cpp), at run time for any
// other. The conversion core does not depend on this library; it gets the
// pairs as plain data (LayoutPair.h).

#include "LayoutPair.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct xkb_keymap;

namespace sorviken::xkb {

// A pair, or why there is none, as a sentence without its full stop.
struct LayoutPairReading {
    std::optional<LayoutPair> pair;
    std::string error;
};

// The keys of the typing block, in the order of their key codes: what each
// gives on layout `typedOn` and on layout `meant` of the keymap, at levels
// 1 and 2. The names are those the pair is given.
LayoutPairReading readLayoutPair(xkb_keymap* keymap, unsigned typedOn, unsigned meant,
                                 const std::string& typedName, const std::string& meantName);

// Two layouts by their xkb names, as `us` or `de(nodeadkeys)`, each
// compiled alone with the evdev rules and the pc105 keyboard, as a desktop
// session compiles them. An unknown name, a keymap that does not compile and a pair whose
// keys cannot be matched (LayoutPairCheck.h) are errors.
//
// Where the layouts come from: xkeyboard-config and the user's own layouts
// (~/.config/xkb), as a session finds them; or xkeyboard-config alone, for
// the built-in pairs, which must not depend on who builds them.
enum class LayoutSources { UsersAndSystem, SystemOnly };
LayoutPairReading readLayoutPair(std::string_view typedOn, std::string_view meant,
                                 LayoutSources sources = LayoutSources::UsersAndSystem);

// The layouts xkeyboard-config lists for the evdev rules (without their
// variants), by name; none where it is not installed.
struct KnownLayout {
    std::string name;
    std::string description;
};
std::vector<KnownLayout> knownLayouts();

} // namespace sorviken::xkb
