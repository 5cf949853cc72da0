#pragma once

// The benchmark's test set: messages of the Russian catalogues that Debian
// packages install, in four groups, each case the text as a person would
// have typed it on the wrong layout and the text meant.

#include "MessageCatalogue.h"

#include <string>
#include <vector>

namespace sorviken::bench {

struct TestCase {
    std::string typed;
    std::string meant;
};

struct TestSet {
    std::vector<TestCase> russianMistyped;  // typed whole on the English layout
    std::vector<TestCase> englishMistyped;  // typed whole on the Russian layout
    std::vector<TestCase> russianCorrect;   // Russian typed as meant
    std::vector<TestCase> englishCorrect;   // English typed as meant
    std::vector<TestCase> russianWithLatin; // only the Russian words mistyped
    // The patterns that once went wrong, drawn from the same messages:
    // words written short with full stops (т.е., и т. д., см.), typed as
    // meant and on the English layout;
    std::vector<TestCase> abbreviationsCorrect;
    std::vector<TestCase> abbreviationsMistyped;
    // Russian abbreviations in capitals (ЦП, ФИО) in mistyped sentences;
    std::vector<TestCase> capitalAbbreviationsMistyped;
    // words typed with CapsLock on (Привет as пРИВЕТ), in either language,
    // as meant or, in Russian, on the English layout as well (gHBDTN).
    std::vector<TestCase> capsLock;
};

// Messages that read as one line of prose: no format directives, escapes,
// accelerator marks or markup, a few words long.
bool isProse(const std::string& text);

TestSet buildTestSet(const std::vector<Message>& messages);

} // namespace sorviken::bench
