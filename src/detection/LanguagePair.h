#pragma once

// The two languages a judge tells apart, and the keys between their two
// layouts: the designed pair (English on US, Russian on ЙЦУКЕН, through
// the core's designed conversion), or a layout pair whose languages both
// have a model built in: US with the Ukrainian layout (`ua`) or the
// Belarusian one (`by`), converting through that pair's walk. The
// judgement is the same for every pair (LineJudge.h); only what it reads
// characters as, and the model of the language that is not English,
// differ. Direction::EngRus is typed on the Latin layout and meant on the
// Cyrillic one, Direction::RusEng the reverse, whichever the pair.

#include "Alphabets.h"
#include "Direction.h"
#include "LayoutPair.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sorviken::detection {

// Characters below this have their classes and readings in tables; past
// it only a few characters of the layouts (№) convert.
inline constexpr char32_t kPairTableEnd = 0x0500;

class LanguagePair {
public:
    // The designed pair, Russian and English.
    static const LanguagePair& designed();

    // The languages of a layout pair, in either order: one layout `us`, the
    // other `ua` or `by` or a variant of one (`ua(winkeys)`); nullopt for
    // any other pair, which has no model.
    static std::optional<LanguagePair> forLayouts(const LayoutPair& pair);

    bool isDesigned() const { return designed_; }
    // The language that is not English.
    Language cyrillic() const { return cyrillic_; }
    // "us,ua" for a layout pair, Latin first; empty for the designed one.
    const std::string& layouts() const { return layouts_; }

    // What `c` reads as when typed in `direction`: as itself for None, and
    // for Full in whichever of the two directions changes it.
    char32_t convert(Direction direction, char32_t c) const {
        const auto index = static_cast<std::size_t>(directionIndex(direction));
        if (c < kPairTableEnd) {
            return below_[index][c];
        }
        for (const auto& [from, to] : beyond_[index]) {
            if (from == c) {
                return to;
            }
        }
        return c;
    }

    // UTF-8 text typed in `direction`, as it reads: through the core's
    // designed conversion for the designed pair, else character by
    // character as convert() reads them; ill-formed bytes are kept.
    std::string convertText(Direction direction, std::string_view utf8) const;

    // The classes of CharacterClasses.h, for this pair: kRussianLetter
    // marks a letter of cyrillic(), kWordCharacter also the keys that give
    // one of its letters (or its apostrophe) on the other layout.
    std::uint8_t classes(char32_t c) const;

    bool isCyrillicLetter(char32_t c) const { return isLetterOf(cyrillic_, c); }
    bool isLetter(char32_t c) const { return isEnglishLetter(c) || isCyrillicLetter(c); }

    // Whether a ] that ends a word is a bracket rather than the letter of
    // its key: on the Russian layout that letter is ъ, which ends no word,
    // on the Belarusian one the apostrophe, which ends none either; on the
    // Ukrainian one it is ї, which ends many (мої, її).
    bool closingBracketEndsNoWord() const { return cyrillic_ != Language::Ukrainian; }

private:
    LanguagePair() = default;
    void fillClasses();

    Language cyrillic_ = Language::Russian;
    bool designed_ = false;
    std::string layouts_;
    // By directionIndex.
    std::array<std::array<char32_t, kPairTableEnd>, kAllDirections.size()> below_{};
    std::array<std::vector<std::pair<char32_t, char32_t>>, kAllDirections.size()> beyond_;
    std::array<std::uint8_t, kPairTableEnd> classes_{};
};

} // namespace sorviken::detection
