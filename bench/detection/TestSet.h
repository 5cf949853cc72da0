#pragma once

// The benchmark's test set: messages of the Russian catalogues that Debian
// packages install, in four groups, each case the text as a person would
// have typed it on the wrong layout and the text meant.

#include "LanguagePair.h"
#include "MessageCatalogue.h"

#include <string>
#include <string_view>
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

// The same groups for a layout pair with a model (us,ua or us,by), from
// the catalogues of its language: each message and its translation typed
// as meant, and typed whole on the other layout through the pair's walk,
// key by key; translations with Latin terms, the terms typed as meant.
struct PairTestSet {
    std::vector<TestCase> cyrillicMistyped; // typed whole on the US layout
    std::vector<TestCase> englishMistyped;  // typed whole on the Cyrillic layout
    std::vector<TestCase> cyrillicCorrect;
    std::vector<TestCase> englishCorrect;
    std::vector<TestCase> withLatin; // only the Cyrillic words mistyped
};

// Text typed key by key on one layout of the pair where the other was
// meant, `direction` from the layout typed on (RusEng: on the US layout).
std::string typeThroughPair(std::string_view text, const detection::LanguagePair& pair,
                            Direction direction);

PairTestSet buildPairTestSet(const std::vector<Message>& messages,
                             const detection::LanguagePair& pair);

} // namespace sorviken::bench
