#pragma once

// The words just before the caret that a direction asked for changes (ENG
// -> RUS, RUS -> ENG, full): where the user names the direction, the fix
// of the words before the caret takes the trailing words that it changes
// wholly, as the automatic direction takes those that look mistyped.

#include "AutomaticDirection.h"
#include "Direction.h"

#include <optional>
#include <string_view>

namespace sorviken::detection {

// The run of words at the end of `line` (the text before the caret on its
// line, split into words at spaces as the judgement splits it; spaces after
// the last word go along, unchanged) each of which the
// direction changes wholly: it holds a letter of either layout, and every
// such letter changes, while it holds no character of another script. The
// first word from the end that is not so ends the run; none where the last
// one is not.
std::optional<TrailingRun>
findTrailingRunInDirection(Direction direction, std::string_view line,
                           const LanguagePair& pair = LanguagePair::designed());

} // namespace sorviken::detection
