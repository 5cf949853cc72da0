#pragma once

// What a fix of the selection puts in place of the text it found, whatever
// the window system: the conversion in the direction asked for or, in the
// automatic direction, each word the way it looks mistyped (and the whole
// text both ways where no word does, so that the key always does
// something visible); and, where the text is exactly what the last fix
// produced, what was there before that fix.

#include "Direction.h"
#include "LanguagePair.h"
#include "LayoutChoice.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace sorviken::desktop {

// The last fix, as the background program remembers it for a moment.
// A second press undoes it only in the window where it was made (`place`,
// as the window system names that window), and before the caret only on
// the line it left there, where that is known (`lineBefore`: the line's
// text before what it replaced).
struct RememberedFix {
    // Made as a list of its texts, which the layout before needs not join.
    RememberedFix(std::string original = {}, std::string converted = {}, std::string place = {},
                  std::optional<std::string> lineBefore = std::nullopt,
                  std::optional<RememberedLayout> layoutBefore = std::nullopt)
        : original(std::move(original)), converted(std::move(converted)), place(std::move(place)),
          lineBefore(std::move(lineBefore)), layoutBefore(std::move(layoutBefore)) {}

    std::string original;  // the text the fix found
    std::string converted; // what it put there
    std::string place;
    std::optional<std::string> lineBefore;
    // The keyboard layout active before it, which a second press puts
    // back (LayoutSwitch.h); none where the session's could not be read.
    std::optional<RememberedLayout> layoutBefore;
};

class KeyboardLayouts;

// The environment variable by which the background program asks a fix it
// runs to take the remembered fix on standard input and report its own.
inline constexpr char kRememberedFixVariable[] = "SORVIKEN_REMEMBERED_FIX";
// The longest fix that is remembered, in bytes of both texts.
inline constexpr std::size_t kLongestRememberedFix = std::size_t{64} << 20;

struct FixRequest {
    FixRequest(Direction direction = Direction::Full, bool automatic = true,
               std::optional<RememberedFix> previous = std::nullopt, bool reportDone = false,
               std::shared_ptr<KeyboardLayouts> layouts = nullptr)
        : direction(direction), automatic(automatic), previous(std::move(previous)),
          reportDone(reportDone), layouts(std::move(layouts)) {}

    Direction direction = Direction::Full;
    bool automatic = true; // each word judged; `direction` is then unused
    std::optional<RememberedFix> previous;
    // Whether to write what the fix did to standard output, for the
    // background program to remember (encodeRememberedFix).
    bool reportDone = false;
    // The session's layouts, switched to the one the text was meant for
    // after a fix that converted it; none: the layout is left alone.
    std::shared_ptr<KeyboardLayouts> layouts;
    // The languages and keys the text is converted between: the session's
    // own pair (SessionLanguagePair.h); none: the designed pair.
    std::shared_ptr<const detection::LanguagePair> pair;
};

// The request as it holds in the window `place`: the remembered fix goes
// where it was made in another one, and the key is a new fix there.
FixRequest requestIn(const FixRequest& request, std::string_view place);

// The selected text's replacement.
std::string replacementOfSelection(const FixRequest& request, std::string_view selected);

// With nothing selected: the end of the line before the caret that the fix
// replaces, and what with; none where that end looks typed as meant. In
// the automatic direction, the words that look mistyped; in a direction
// asked for, the words it changes (TrailingRunInDirection.h); either way,
// the last fix's own text, where the line ends with it.
struct ReplacementBeforeCaret {
    std::size_t characterCount = 0; // characters before the caret to replace
    std::string original;           // those characters
    std::string replacement;
};
std::optional<ReplacementBeforeCaret> replacementBeforeCaret(const FixRequest& request,
                                                             std::string_view lineBeforeCaret);

// The number of characters (code points) of UTF-8 text, as editors count
// them when the caret moves over Latin and Cyrillic text.
std::size_t characterCount(std::string_view utf8);

// Whether an editor moves its caret over every character of the text with
// one key press: false where code points make one character that the
// caret passes at once (CaretSteps.h: a combining mark, a joiner, a
// variation selector, a skin tone, a flag's two halves, an Indic
// conjunct), over which programs do not all step alike.
bool countsOneKeyPerCharacter(std::string_view utf8);

// Writes the fix to standard output, for the background program that ran
// it (FixRequest::reportDone).
void reportDoneFix(const RememberedFix& fix);

// The remembered fix between the background program and a fix it runs: a
// header line with the two lengths, then the two texts.
std::string encodeRememberedFix(const RememberedFix& fix);
std::optional<RememberedFix> decodeRememberedFix(std::string_view encoded);

} // namespace sorviken::desktop
