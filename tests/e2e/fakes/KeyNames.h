#pragma once

// What a key press means to the fake editor: the chord as a person would
// write it ("ctrl+shift+v"), and the text that a printable key types.

#include <cstdint>
#include <optional>
#include <string>

namespace fakes {

// The chord of KEYSYM under the modifier STATE of the key event, every
// modifier named: "ctrl+c", "shift+Insert", "lock+ctrl+c". The keysym is
// the one of the key's first level, so that Ctrl+Shift+C reads "ctrl+shift+c".
std::string chordName(std::uint32_t keysym, std::uint16_t state);

// True for Shift, Control, Alt and the like pressed on their own.
bool isModifierKey(std::uint32_t keysym);

// The UTF-8 text a keysym types: Latin-1 and Unicode keysyms; none for the rest.
std::optional<std::string> typedText(std::uint32_t keysym);

} // namespace fakes
