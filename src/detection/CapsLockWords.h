#pragma once

// Words typed with CapsLock on: their case comes inverted, the first letter
// small and all the others capitals (hELLO for Hello, пРИВЕТ for Привет,
// and on the wrong layout too, gHBDTN for Привет). Such a word gets its
// case back before the line is judged, where it reads as a word of either
// language once restored; a name of that shape (iOS, eBPF, mDNS) reads as
// none and stays, and so does a word of the user's keep-words. A word in
// capitals alone is left as it is: it may have been meant so.

#include <string>
#include <string_view>

namespace sorviken::detection {

class LineJudge;

// Whether the line may hold such a word: a small letter that starts a word
// with a capital right after it. Cheap, for every line.
bool mayHoldCapsLockWord(std::string_view line);

// Writes the line to `restored` with every word typed with CapsLock on in
// its case restored, and tells whether there was any; `restored` is left
// alone where there was none. `scorer` reads the words (its judgement of
// the last line is gone after it). Only the case of letters changes, and
// each letter keeps its length in bytes, so every word and character
// stands where it stood.
bool restoreCapsLockWords(std::string_view line, LineJudge& scorer, std::string& restored);

} // namespace sorviken::detection
