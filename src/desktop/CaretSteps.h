#pragma once

// How many presses of Right (or Shift+Right) take the caret over a text,
// by ICU's character breaks (Unicode's extended grapheme clusters): a flag,
// an emoji with its skin tone or its joined family, a letter with its
// combining marks each is one step. Programs do not all agree beyond that
// (GTK steps into a Devanagari conjunct that ICU and Qt pass at once), so
// the fix steps key by key only over text whose every code point is a
// step of its own (countsOneKeyPerCharacter, FixConversion.h).

#include <cstddef>
#include <string_view>

namespace sorviken::desktop {

// The steps over UTF-8 text (a byte that is no UTF-8 counts as one).
std::size_t caretSteps(std::string_view utf8);

} // namespace sorviken::desktop
