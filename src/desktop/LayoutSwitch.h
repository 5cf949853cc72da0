#pragma once

// The keyboard layout switched with a fix that converted text: to the
// layout the text was meant for (LayoutChoice.h) after a new fix, back to
// the one active before it after a second press that gave the text back.
// A session whose layouts cannot be read or switched is left as it is, and
// nothing is said: the fix itself went well.

#include "FixConversion.h"
#include "KeyboardLayouts.h"

#include <optional>

namespace sorviken::desktop {

// `done`: the fix just made, which learns the layout active before it, for
// a second press. `previous`: the fix it may have undone.
void switchLayoutAfterFix(KeyboardLayouts& layouts, const std::optional<RememberedFix>& previous,
                          RememberedFix& done);

} // namespace sorviken::desktop
