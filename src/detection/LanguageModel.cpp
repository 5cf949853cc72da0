#include "LanguageModel.h"

#include "Abbreviations.h"
#include "ModelTables.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace sorviken::detection {

namespace {

constexpr int bits(int n) {
    return n * kCostUnitsPerBit;
}

// A frequent word costs at most this, however it is spelled.
constexpr int kFrequentWordCost = bits(7);
// A Russian letter alone whose key gives punctuation on the US layout.
constexpr int kLetterOnAKeyOfPunctuationCost = bits(16);

// Of those, the ones that stand alone in Russian: б, ж, х (list labels,
// 4-х, 2 х 3), as in Ukrainian and Belarusian. Alone, э ю ъ ё are rather
// ' . ] ` typed on the Russian layout.
constexpr bool onAKeyOfPunctuation(Language language, int symbol) {
    return language != Language::English &&
           (symbol == symbolOf(language, U'б') || symbol == symbolOf(language, U'ж') ||
            symbol == symbolOf(language, U'х'));
}
static_assert(onAKeyOfPunctuation(Language::Russian, 1) &&
              onAKeyOfPunctuation(Language::Russian, 6) &&
              onAKeyOfPunctuation(Language::Russian, 21));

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

// The endings of file and domain names (README.md, vk.com, <elf.h>): a dot
// before one is a name's, not a foreign character, nor ю typed on the
// wrong layout. None of them follows ю in a Russian word typed on the US
// layout but .c (плюс is gk.c), which counts after three letters or more.
constexpr std::u32string_view kNameEndings[] = {
    U"com",     U"net",   U"org",  U"ru",   U"su",   U"ua",   U"by",  U"de",   U"uk",  U"eu",
    U"io",      U"me",    U"info", U"edu",  U"gov",  U"dev",  U"app", U"h",    U"hpp", U"cc",
    U"cpp",     U"cxx",   U"py",   U"js",   U"ts",   U"json", U"xml", U"html", U"htm", U"css",
    U"md",      U"txt",   U"sh",   U"conf", U"cfg",  U"ini",  U"log", U"deb",  U"rpm", U"tar",
    U"gz",      U"bz2",   U"xz",   U"zip",  U"so",   U"pdf",  U"png", U"jpg",  U"svg", U"yaml",
    U"yml",     U"toml",  U"rs",   U"go",   U"java", U"rb",   U"pl",  U"php",  U"sql", U"desktop",
    U"service", U"cmake", U"in",   U"lock", U"list",
};
constexpr std::size_t kShortestNameBeforeC = 3;
// A file or domain name's dots and ending, as a whole.
constexpr int kNameEndingCost = bits(3);
// Angle brackets around a header's name (<elf.h>), each.
constexpr int kHeaderBracketCost = bits(2);

bool isNameEnding(const char32_t* text, std::size_t size, std::size_t nameLength) {
    for (std::u32string_view ending : kNameEndings) {
        if (ending.size() != size) {
            continue;
        }
        bool same = true;
        for (std::size_t i = 0; i < size && same; ++i) {
            same = (text[i] | 0x20) == ending[i];
        }
        if (same) {
            return true;
        }
    }
    return size == 1 && (text[0] | 0x20) == U'c' && nameLength >= kShortestNameBeforeC;
}

int spellingCostOf(Language language, const char32_t* text, std::size_t size);

// The English reading of a file or a domain name: Latin letters (and
// digits, hyphens) in parts joined by dots, the last part a known ending,
// at least two characters before the first dot; nullopt for anything else.
// `first` and `last` are the first and the last letter of the text.
std::optional<int> fileOrDomainNameCost(const char32_t* text, std::size_t size, std::size_t first,
                                        std::size_t last) {
    std::size_t lastDot = size;
    std::size_t firstDot = size;
    for (std::size_t i = first; i <= last; ++i) {
        const char32_t c = text[i];
        if (c == U'.') {
            if (i == first || text[i - 1] == U'.') {
                return std::nullopt;
            }
            firstDot = std::min(firstDot, i);
            lastDot = i;
        } else if (!isEnglishLetter(c) && !(c >= U'0' && c <= U'9') && c != U'-') {
            return std::nullopt;
        }
    }
    if (lastDot == size || firstDot - first < 2 ||
        !isNameEnding(text + lastDot + 1, last - lastDot, lastDot - first)) {
        return std::nullopt;
    }
    const bool header = first == 1 && text[0] == U'<' && last + 2 == size && text[size - 1] == U'>';
    int cost = kNameEndingCost + (header ? 2 * kHeaderBracketCost : 0);
    if (!header) {
        for (std::size_t i = 0; i < first; ++i) {
            cost += leadingCost(text[i], Language::English);
        }
        for (std::size_t i = last + 1; i < size; ++i) {
            cost += trailingCost(text[i], Language::English);
        }
    }
    // The parts before the ending, spelled each on its own.
    std::size_t from = first;
    for (std::size_t i = first; i <= lastDot; ++i) {
        if (i == lastDot || text[i] == U'.') {
            cost += spellingCostOf(Language::English, text + from, i - from);
            from = i + 1;
        }
    }
    return cost;
}

// The spelling of a part of letters, digits and hyphens: its runs of
// letters each, and a foreign character's cost for a digit.
int spellingCostOf(Language language, const char32_t* text, std::size_t size) {
    constexpr std::size_t kLongestScored = 64;
    std::array<int, kLongestScored> symbols{};
    std::size_t run = 0;
    int cost = 0;
    for (std::size_t i = 0; i <= size; ++i) {
        const int s = i < size ? symbolOf(language, text[i]) : kNoSymbol;
        if (s != kNoSymbol) {
            if (run < kLongestScored) {
                symbols[run++] = s;
            }
            continue;
        }
        if (run > 0) {
            cost += spellingCost(language, symbols.data(), run);
            run = 0;
        }
        if (i < size && text[i] != U'-') {
            cost += kForeignCharacterCost;
        }
    }
    return cost;
}

const std::uint8_t* trigramCosts(Language language) {
    switch (language) {
    case Language::Russian:
        return kRussianTrigramCosts;
    case Language::Ukrainian:
        return kUkrainianTrigramCosts;
    case Language::Belarusian:
        return kBelarusianTrigramCosts;
    case Language::English:
        break;
    }
    return kEnglishTrigramCosts;
}

struct Lexicon {
    const LexiconEntry* begin;
    const LexiconEntry* end;
};

Lexicon lexiconOf(Language language) {
    switch (language) {
    case Language::Russian:
        return {kRussianLexicon, kRussianLexicon + kRussianLexiconSize};
    case Language::Ukrainian:
        return {kUkrainianLexicon, kUkrainianLexicon + kUkrainianLexiconSize};
    case Language::Belarusian:
        return {kBelarusianLexicon, kBelarusianLexicon + kBelarusianLexiconSize};
    case Language::English:
        break;
    }
    return {kEnglishLexicon, kEnglishLexicon + kEnglishLexiconSize};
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
    const auto [begin, end] = lexiconOf(language);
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
    if (size == 1 && onAKeyOfPunctuation(language, symbols[0])) {
        // б, ж, х alone: a list's label (б), a numeral's ending (4-х), an
        // initial (Б.), as often as punctuation typed on the wrong layout,
        // which is what they read as in English.
        return std::min(cost, kLetterOnAKeyOfPunctuationCost);
    }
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

std::optional<int> punctuationCost(const char32_t* text, std::size_t size, Language cyrillic) {
    int cost = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (isLetterOf(cyrillic, text[i]) || isEnglishLetter(text[i])) {
            return std::nullopt;
        }
        cost += trailingCost(text[i]);
    }
    return cost;
}

std::optional<ReadingCost> readingCost(const char32_t* text, std::size_t size, Language cyrillic) {
    const auto isLetter = [cyrillic](char32_t c) {
        return isLetterOf(cyrillic, c) || isEnglishLetter(c);
    };
    std::size_t first = 0;
    while (first < size && !isLetter(text[first])) {
        ++first;
    }
    if (first == size) {
        return std::nullopt;
    }
    std::size_t last = size - 1;
    while (!isLetter(text[last])) {
        --last;
    }
    const Language language = isEnglishLetter(text[first]) ? Language::English : cyrillic;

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

    if (language == Language::English) {
        if (const std::optional<int> name = fileOrDomainNameCost(text, size, first, last)) {
            return ReadingCost{language, *name};
        }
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
        if (i <= last && isLetter(text[i])) {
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
