/*
 * Builds the tables through which a LineJudge reads characters, and answers questions about a
 * character's class and a text's conversion from them. A pair is made in one of two ways, from the
 * compile-time conversion tables or by walking the keys of a layout pair, and both fill the same
 * arrays, so convert() never asks which it was. Readings must be filled before classes on a layout
 * pair, because fillClasses() calls convert(). The designed_ flag still selects another route in
 * convertText() and classes().
 */
#include "LanguagePair.h"

#include "CharacterClasses.h"
#include "KeyReadings.h"
#include "LayoutWalk.h"
#include "Utf8.h"
#include "Utf8Conversion.h"

#include <string_view>

namespace sorviken::detection {

namespace {

// A layout's name without its variant: `ua` of `ua(winkeys)`.
std::string_view baseName(std::string_view name) {
    // With no bracket find() gives npos, and substr then returns the whole name.
    return name.substr(0, name.find('('));
}

// Any other name gives nullopt, "us" and "ru" included, which is what makes forLayouts() refuse a
// pair.
std::optional<Language> languageOfLayout(std::string_view name) {
    const std::string_view base = baseName(name);
    if (base == "ua") {
        return Language::Ukrainian;
    }
    if (base == "by") {
        return Language::Belarusian;
    }
    return std::nullopt;
}

} // namespace

const LanguagePair& LanguagePair::designed() {
    // A function-local static is built once, on the first call, and lives until the program ends,
    // so a judge may keep a pointer to it.
    static const LanguagePair pair = [] {
        LanguagePair p;
        p.designed_ = true;
        p.cyrillic_ = Language::Russian;
        for (Direction direction : kAllDirections) {
            const auto index = static_cast<std::size_t>(directionIndex(direction));
            for (char32_t c = 0; c < kPairTableEnd; ++c) {
                p.below_[index][c] = convertCharacter(direction, c);
            }
            // Beyond the table, the designed conversion changes № alone
            // (KeyReadings.h).
            const char32_t numero = convertCharacter(direction, kNumeroSign);
            // Only changes are listed: convert() returns a character it finds in neither place as
            // itself.
            if (numero != kNumeroSign) {
                p.beyond_[index].emplace_back(kNumeroSign, numero);
            }
        }
        for (char32_t c = 0; c < kPairTableEnd; ++c) {
            p.classes_[c] = classesOf(c);
        }
        return p;
    }();
    return pair;
}

std::string LanguagePair::convertText(Direction direction, std::string_view utf8) const {
    if (designed_) {
        return convertUtf8(direction, utf8);
    }
    std::string out;
    // Room for growth, as a one-byte Latin letter may become a two-byte Cyrillic one; 100 bytes
    // reserve 150. It is an estimate only, and append() grows past it if needed.
    out.reserve(utf8.size() + utf8.size() / 2);
    const auto* p = reinterpret_cast<const std::uint8_t*>(utf8.data());
    const auto* end = p + utf8.size();
    while (p < end) {
        const Utf8Sequence sequence = readUtf8Sequence(p, end);
        if (sequence.kind == Utf8Sequence::Kind::Character) {
            char bytes[4];
            out.append(bytes, writeUtf8(convert(direction, sequence.codePoint), bytes));
        } else {
            out.append(reinterpret_cast<const char*>(p), sequence.length);
        }
        p += sequence.length;
    }
    return out;
}

std::optional<LanguagePair> LanguagePair::forLayouts(const LayoutPair& pair) {
    const bool latinFirst = baseName(pair.typedOn.name) == "us";
    const bool latinSecond = baseName(pair.meant.name) == "us";
    // For us,us the first branch looks up "us" and gets nullopt, so two Latin layouts are refused
    // like two Cyrillic ones.
    const std::optional<Language> language =
        latinFirst ? languageOfLayout(pair.meant.name)
                   : (latinSecond ? languageOfLayout(pair.typedOn.name) : std::nullopt);
    if (!language) {
        return std::nullopt;
    }
    // From here the Latin layout is the typed one: ua,us is turned round to us,ua, so layouts()
    // and both directions come out the same for either order.
    const LayoutPair latinToCyrillic = latinFirst ? pair : pair.reversed();
    const LayoutPair cyrillicToLatin = latinToCyrillic.reversed();
    LanguagePair p;
    p.cyrillic_ = *language;
    p.layouts_ = latinToCyrillic.spelling();
    const auto engRus = static_cast<std::size_t>(directionIndex(Direction::EngRus));
    const auto rusEng = static_cast<std::size_t>(directionIndex(Direction::RusEng));
    // The walks point at the two locals above, which have to outlive the loop.
    const std::array<std::pair<std::size_t, const LayoutPair*>, 2> walks = {
        std::pair{engRus, &latinToCyrillic}, std::pair{rusEng, &cyrillicToLatin}};
    for (const auto& [index, walk] : walks) {
        const std::vector<KeyCharacters>& keys = walk->keys;
        for (char32_t c = 0; c < kPairTableEnd; ++c) {
            p.below_[index][c] = convertByLayoutWalk(keys, c);
        }
        // The keys' characters past the tables, each once, as the walk
        // converts them.
        for (const KeyCharacters& key : keys) {
            for (char32_t c : key.typed) {
                if (c < kPairTableEnd) {
                    continue;
                }
                const char32_t to = convertByLayoutWalk(keys, c);
                // A character may stand on several keys; a second entry would never be reached,
                // since convert() stops at the first match.
                bool known = false;
                for (const auto& [from, already] : p.beyond_[index]) {
                    known = known || from == c;
                }
                if (to != c && !known) {
                    p.beyond_[index].emplace_back(c, to);
                }
            }
        }
    }
    // None keeps every character; Full converts each in the direction that
    // changes it, as the designed pair's does.
    const auto none = static_cast<std::size_t>(directionIndex(Direction::None));
    const auto full = static_cast<std::size_t>(directionIndex(Direction::Full));
    for (char32_t c = 0; c < kPairTableEnd; ++c) {
        p.below_[none][c] = c;
        // Where both directions change a character, EngRus wins.
        p.below_[full][c] = p.below_[engRus][c] != c ? p.below_[engRus][c] : p.below_[rusEng][c];
    }
    // This copy has to precede the loop, whose convert() call searches the list being built: a
    // RusEng entry is added only if EngRus left that character alone.
    p.beyond_[full] = p.beyond_[engRus];
    for (const auto& [from, to] : p.beyond_[rusEng]) {
        if (p.convert(Direction::Full, from) == from) {
            p.beyond_[full].emplace_back(from, to);
        }
    }
    p.fillClasses();
    return p;
}

void LanguagePair::fillClasses() {
    for (char32_t c = 0; c < kPairTableEnd; ++c) {
        const char32_t meant = convert(Direction::EngRus, c);
        const bool letter = isLetter(c);
        // A key that gives a letter or the apostrophe of the language; but
        // \ and | stand for paths, escapes and pipes far more often than
        // for ґ, the rarest letter of Ukrainian, and stay what they are.
        const bool ofCode = isTechnicalJoiner(c) || startsTechnically(c) || c == U'|';
        // The middle test admits an apostrophe typed as itself, which is no letter yet has a
        // symbol. The last admits keys: on the Ukrainian layout ' gives є and so belongs to a
        // word. ofCode limits only that last test, never a character that is itself a letter.
        const bool word = letter || symbolOf(cyrillic_, c) != kNoSymbol ||
                          (symbolOf(cyrillic_, meant) != kNoSymbol && !ofCode);
        std::uint8_t classes = 0;
        classes |= isSpace(c) ? kSpace : 0;
        classes |= isCyrillicLetter(c) ? kRussianLetter : 0;
        classes |= isEnglishLetter(c) ? kEnglishLetter : 0;
        classes |= word ? kWordCharacter : 0;
        classes |= isDigit(c) ? kDigit : 0;
        classes |= isTechnicalJoiner(c) ? kTechnicalJoiner : 0;
        classes |= startsTechnically(c) ? kStartsTechnically : 0;
        classes_[c] = classes;
    }
}

std::uint8_t LanguagePair::classes(char32_t c) const {
    if (c < kPairTableEnd) {
        return classes_[c];
    }
    // Past the table a character gets at most one class and never a letter's, so a run made of
    // such characters alone does not count as holding a letter.
    if (!designed_ && symbolOf(cyrillic_, c) != kNoSymbol) {
        return kWordCharacter; // the typographic apostrophe
    }
    return isSpace(c) ? kSpace : 0;
}

} // namespace sorviken::detection
