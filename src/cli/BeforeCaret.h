#pragma once

// The hidden --before-caret: what the desktop's fix asks of the core where
// nothing is selected and it cannot link the core itself (the GNOME Shell
// extension). Standard input is the line up to the caret; standard output
// is the trailing run of words that look mistyped in it (or, with a
// direction named, the words that it changes: TrailingRunInDirection.h), as
//
//     <characters before the run> <characters in the run>\n<replacement>
//
// with characters counted as code points, as editors move their caret over
// Latin and Cyrillic text. Where the line ends in a word typed as meant,
// nothing is written and the status is 1.

namespace sorviken::cli {

// The longest line taken, in bytes; a longer one is refused (status 2), as
// a fix selects the words before the caret key by key.
inline constexpr unsigned kLongestLineBeforeCaret = 1u << 20;

struct FilterOptions;
int runBeforeCaret(const FilterOptions& options);

} // namespace sorviken::cli
