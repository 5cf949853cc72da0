#pragma once

// With nothing selected, the fix takes the mistyped words just before the
// caret, whatever the window system: it selects the line up to the caret
// (Shift+Home) and copies it, finds the words at its end that look
// mistyped, and selects exactly those by moving the selection's far end
// back towards the caret (Shift+Right over the rest), so that the paste
// leaves the caret where it was. What each window system does is to send
// the keys this plan names and to paste.

#include "FixConversion.h"
#include "ProgramKeys.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace sorviken::desktop {

// The longest line before the caret whose words are selected key by key.
inline constexpr std::size_t kLongestLineToStepOver = 2000;

// Why nothing changes where the caret stands at its line's start.
inline constexpr char kNoWordsBeforeCaret[] = "the caret has no words before it on its line";

// Whether the words before the caret are tried after the copy key, in any
// direction: in a program whose copy key does not cut, once it has copied nothing
// (`copiedSomething` false) or something that copyIsSelection did not count as the selection. A
// program known to copy its line may have moved the caret to the line's
// start as it did (KWrite does), so after its copy nothing is tried; nor
// where the copy key lets the selection go (ProgramKeys::cutBeforePaste).
bool triesWordsBeforeCaret(const ProgramKeys& keys, bool copiedSomething);

// Keys that take the selection of the line up to the caret back to the
// caret, and leave nothing selected: where the program counts one key a
// character, Shift+Right once a character but the last, then Right; else
// one Right, which lands at a selection's end in most toolkits. Nothing
// where nothing is selected.
struct CaretKeys {
    int extendRight = 0; // Shift+Right presses
    bool right = false;  // one Right press
};
CaretKeys caretBackOver(std::string_view selectedBeforeCaret);

// What to do with the line up to the caret once it is selected and copied
// (`copiedLine`: the clipboard's text, empty where it could not be read,
// none where nothing was copied).
struct WordsBeforeCaretPlan {
    // Set: select those words with `keys` (the selection's far end moved
    // back) and paste the replacement. None: put the caret back with
    // `keys`, and nothing changes, for the reason `whyNothing`.
    std::optional<ReplacementBeforeCaret> replace;
    CaretKeys keys;
    std::string whyNothing;
};
WordsBeforeCaretPlan planWordsBeforeCaret(const FixRequest& request,
                                          const std::optional<std::string>& copiedLine);

} // namespace sorviken::desktop
