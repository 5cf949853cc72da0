#include "LanguageModel.h"

#include "Abbreviations.h"
#include "ModelTables.h"

#include <algorithm>
#include <array>

namespace sorviken::detection {

namespace {

constexpr int bits(int n) {
    return n * kCostUnitsPerBit;
}

// A frequent word costs at most this, however it is spelled.
constexpr int kFrequentWordCost = bits(7);
// A word written short, or an initial, as a whole with its full stop.
constexpr int kAbbreviationReadCost = bits(6);
// A word of three letters or fewer that no dictionary knows is unlikely,
// whatever its letters.
constexpr int kUnknownShortWordPenalty = bits(8);
constexpr std::size_t kShortWord = 3;
// A character inside a word that is neither a letter of its language nor
// a hyphen: "yt,kjrbhe" read as English.
constexpr int kForeignCharacterCost = bits(14);

// Punctuation at the edges of a word, by how usual it is there.
int trailingCost(char32_t c) {
    switch (c) {
    case U',':
    case U'.':
    case U'!':
    case U'?':
    case U':':
    case U';':
        return bits(2);
    case U'"':
    case U')':
        return bits(3);
    case U']':
        return bits(4);
    case U'\'':
        return bits(8); // more often э typed on the wrong layout
    case U'@':
        return bits(8);
    default:
        return bits(16);
    }
}

// After a Latin name a slash joins the next part (and/or, --include/
// --only, y/N): on the Russian layout it is typed as a dot, which after
// a mistyped English word is that slash rather than a full stop.
int trailingCost(char32_t c, Language language) {
    return c == U'/' && language == Language::English ? bits(6) : trailingCost(c);
}

int leadingCost(char32_t c, Language language) {
    // A dot or a slash before a Latin name: a file's extension, a hidden
    // file, a directive, a path (.deb, .netrc, .text, /tmp). Before
    // Cyrillic a dot is more often the slash of a path typed on the Russian
    // layout (.еьз for /tmp).
    if ((c == U'.' || c == U'/') && language == Language::English) {
        return bits(6);
    }
    switch (c) {
    case U'"':
    case U'(':
        return bits(3);
    case U'@':
        return bits(8); // a name in programs' messages: @PACKAGE@, @tls
    case U'[':
        return bits(4); // a usage's optional argument: [ФАЙЛ]

    case U'\'':
        return bits(8);
    default:
        return bits(16);
    }
}

const std::uint8_t* trigramCosts(Language language) {
    return language == Language::Russian ? kRussianTrigramCosts : kEnglishTrigramCosts;
}

} // namespace

std::optional<int> lexiconTier(Language language, const int* symbols, std::size_t size) {
    if (size == 0 || size > static_cast<std::size_t>(kMaxPackedLength)) {
        return std::nullopt;
    }
    std::uint32_t packed = 0;
    for (std::size_t i = 0; i < size; ++i) {
        packed = packSymbol(language, packed, symbols[i]);
    }
    const LexiconEntry* begin = language == Language::Russian ? kRussianLexicon : kEnglishLexicon;
    const LexiconEntry* end =
        begin + (language == Language::Russian ? kRussianLexiconSize : kEnglishLexiconSize);
    const LexiconEntry* found = std::lower_bound(
        begin, end, packed, [](const LexiconEntry& e, std::uint32_t p) { return e.packed < p; });
    if (found == end || found->packed != packed) {
        return std::nullopt;
    }
    return found->tier;
}

bool isFrequentWord(Language language, const char32_t* text, std::size_t size) {
    if (size == 0 || size > static_cast<std::size_t>(kMaxPackedLength)) {
        return false;
    }
    std::array<int, kMaxPackedLength> symbols{};
    for (std::size_t i = 0; i < size; ++i) {
        symbols[i] = symbolOf(language, text[i]);
        if (symbols[i] == kNoSymbol) {
            return false;
        }
    }
    return lexiconTier(language, symbols.data(), size) == 0;
}

int spellingCost(Language language, const int* symbols, std::size_t size) {
    const std::uint8_t* table = trigramCosts(language);
    const int n = symbolCount(language);
    const int edge = edgeSymbol(language);
    int a = edge;
    int b = edge;
    int cost = 0;
    for (std::size_t i = 0; i < size; ++i) {
        cost += table[(a * n + b) * n + symbols[i]];
        a = b;
        b = symbols[i];
    }
    cost += table[(a * n + b) * n + edge];
    if (size <= static_cast<std::size_t>(kMaxPackedLength)) {
        const std::optional<int> tier = lexiconTier(language, symbols, size);
        if (tier == 0) {
            cost = std::min(cost, kFrequentWordCost);
        } else if (!tier && size <= kShortWord) {
            cost += kUnknownShortWordPenalty;
        }
    }
    return cost;
}

std::optional<int> punctuationCost(const char32_t* text, std::size_t size) {
    int cost = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (isRussianLetter(text[i]) || isEnglishLetter(text[i])) {
            return std::nullopt;
        }
        cost += trailingCost(text[i]);
    }
    return cost;
}

std::optional<ReadingCost> readingCost(const char32_t* text, std::size_t size) {
    std::size_t first = 0;
    while (first < size && !isRussianLetter(text[first]) && !isEnglishLetter(text[first])) {
        ++first;
    }
    if (first == size) {
        return std::nullopt;
    }
    std::size_t last = size - 1;
    while (!isRussianLetter(text[last]) && !isEnglishLetter(text[last])) {
        --last;
    }
    const Language language = isRussianLetter(text[first]) ? Language::Russian : Language::English;

    int cost = 0;
    for (std::size_t i = 0; i < first; ++i) {
        cost += leadingCost(text[i], language);
    }
    // A word written short (т.е., см.) or an initial, with its full stop.
    if (last + 1 < size && text[last + 1] == U'.' &&
        isAbbreviation(language, text + first, last + 2 - first)) {
        cost += kAbbreviationReadCost;
        for (std::size_t i = last + 2; i < size; ++i) {
            cost += trailingCost(text[i], language);
        }
        return ReadingCost{language, cost};
    }
    for (std::size_t i = last + 1; i < size; ++i) {
        cost += trailingCost(text[i], language);
    }

    // The letters in runs: a hyphen or a foreign character ends one.
    constexpr std::size_t kLongestScored = 64;
    std::array<int, kLongestScored> symbols{};
    std::size_t run = 0;
    for (std::size_t i = first; i <= last + 1; ++i) {
        const int s = i <= last ? symbolOf(language, text[i]) : kNoSymbol;
        if (s != kNoSymbol) {
            if (run < kLongestScored) {
                symbols[run++] = s;
            }
            continue;
        }
        if (i <= last && (isRussianLetter(text[i]) || isEnglishLetter(text[i]))) {
            return std::nullopt; // letters of both alphabets
        }
        if (run > 0) {
            cost += spellingCost(language, symbols.data(), run);
            run = 0;
        }
        if (i <= last && text[i] != U'-') {
            cost += kForeignCharacterCost;
        }
    }
    return ReadingCost{language, cost};
}

} // namespace sorviken::detection
