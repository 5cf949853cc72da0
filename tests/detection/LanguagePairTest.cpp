// The automatic direction of the layout pairs with a language model (us
// with ua or by): what the judge reads each character as, against the
// designed tables and the pairs' own walk, and sentences of Ukrainian and
// Belarusian typed as meant and on the wrong layout.

#include "AutomaticDirection.h"

#include "BuiltInLayouts.h"
#include "CharacterClasses.h"
#include "KeyReadings.h"
#include "LanguagePair.h"
#include "LayoutWalk.h"

#include <gtest/gtest.h>

#include <string>

namespace sorviken::detection {
namespace {

LanguagePair pairOf(std::string_view typedOn, std::string_view meant) {
    const std::optional<LayoutPair> layouts = builtInLayoutPair(typedOn, meant);
    EXPECT_TRUE(layouts) << typedOn << "," << meant;
    const std::optional<LanguagePair> pair = LanguagePair::forLayouts(*layouts);
    EXPECT_TRUE(pair) << typedOn << "," << meant;
    return *pair;
}

TEST(LanguagePair, TheDesignedOneReadsEveryCharacterAsTheDesignedTablesDo) {
    // The judge of the designed pair reads through the pair: it must read
    // as it did through the designed tables, or its results change.
    const LanguagePair& designed = LanguagePair::designed();
    EXPECT_TRUE(designed.isDesigned());
    EXPECT_EQ(designed.cyrillic(), Language::Russian);
    for (char32_t c = 0; c < 0x3100; ++c) {
        for (Direction direction : kAllDirections) {
            ASSERT_EQ(designed.convert(direction, c), convertCharacter(direction, c))
                << std::hex << static_cast<unsigned>(c) << " " << directionName(direction);
        }
        ASSERT_EQ(designed.classes(c), classesOf(c)) << std::hex << static_cast<unsigned>(c);
    }
}

TEST(LanguagePair, ALayoutPairReadsAsItsWalkInBothOrders) {
    for (const auto& [cyrillic, language] :
         {std::pair{"ua", Language::Ukrainian}, std::pair{"by", Language::Belarusian}}) {
        const LayoutPair layouts = *builtInLayoutPair("us", cyrillic);
        const LayoutPair reversed = layouts.reversed();
        for (const LanguagePair& pair : {pairOf("us", cyrillic), pairOf(cyrillic, "us")}) {
            EXPECT_FALSE(pair.isDesigned());
            EXPECT_EQ(pair.cyrillic(), language);
            EXPECT_EQ(pair.layouts(), std::string("us,") + cyrillic);
            for (const KeyCharacters& key : layouts.keys) {
                for (std::size_t level = 0; level < kLayoutLevels; ++level) {
                    const char32_t latin = key.typed[level];
                    const char32_t other = key.meant[level];
                    EXPECT_EQ(pair.convert(Direction::EngRus, latin),
                              convertByLayoutWalk(layouts.keys, latin));
                    EXPECT_EQ(pair.convert(Direction::RusEng, other),
                              convertByLayoutWalk(reversed.keys, other));
                    EXPECT_EQ(pair.convert(Direction::None, other), other);
                }
            }
        }
    }
    // Where the walk reads a key that the designed pair reads otherwise.
    const LanguagePair ua = pairOf("us", "ua");
    EXPECT_EQ(ua.convert(Direction::EngRus, U's'), U'і');
    EXPECT_EQ(ua.convert(Direction::EngRus, U']'), U'ї');
    EXPECT_EQ(ua.convert(Direction::EngRus, U'\''), U'є');
    EXPECT_EQ(ua.convert(Direction::EngRus, U'\\'), U'ґ');
    EXPECT_EQ(ua.convert(Direction::EngRus, U'`'), U'\'');
    EXPECT_EQ(ua.convert(Direction::RusEng, U'№'), U'#');
    const LanguagePair by = pairOf("us", "by");
    EXPECT_EQ(by.convert(Direction::EngRus, U'o'), U'ў');
    EXPECT_EQ(by.convert(Direction::EngRus, U'b'), U'і');
    EXPECT_EQ(by.convert(Direction::EngRus, U']'), U'\'');
}

TEST(LanguagePair, TheKeysOfTheLanguagesLettersAreWordCharacters) {
    const LanguagePair ua = pairOf("us", "ua");
    for (char32_t c : {U'і', U'Ї', U'є', U'ґ', U'Ґ', U'\'', U'`', U']', U'}', U's'}) {
        EXPECT_TRUE(ua.classes(c) & kWordCharacter) << static_cast<unsigned>(c);
    }
    // \ and | give ґ and Ґ, but are a path's and a pipe's: no word's.
    EXPECT_FALSE(ua.classes(U'\\') & kWordCharacter);
    EXPECT_FALSE(ua.classes(U'|') & kWordCharacter);
    EXPECT_TRUE(ua.classes(U'\\') & kTechnicalJoiner);
    // Russian letters that the Ukrainian layout lacks are none of its.
    for (char32_t c : {U'ы', U'э', U'ъ', U'ё'}) {
        EXPECT_FALSE(ua.classes(c) & kLetter) << static_cast<unsigned>(c);
    }
    const LanguagePair by = pairOf("us", "by");
    for (char32_t c : {U'ў', U'Ў', U'і', U'ы', U'э', U'ё'}) {
        EXPECT_TRUE(by.classes(c) & kRussianLetter) << static_cast<unsigned>(c);
    }
    for (char32_t c : {U'и', U'щ', U'ъ', U'ї'}) {
        EXPECT_FALSE(by.classes(c) & kLetter) << static_cast<unsigned>(c);
    }
}

TEST(LanguagePair, OnlyUsWithUkrainianOrBelarusianHasModels) {
    const LayoutPair ua = *builtInLayoutPair("us", "ua");
    const auto renamed = [&](std::string typedOn, std::string meant) {
        LayoutPair pair = ua;
        pair.typedOn.name = std::move(typedOn);
        pair.meant.name = std::move(meant);
        return LanguagePair::forLayouts(pair);
    };
    EXPECT_TRUE(renamed("us", "ua(winkeys)"));
    EXPECT_TRUE(renamed("ua", "us"));
    EXPECT_FALSE(renamed("us", "de"));
    EXPECT_FALSE(renamed("us", "ru"));
    EXPECT_FALSE(renamed("de", "ua"));
    EXPECT_FALSE(renamed("ua", "by"));
    EXPECT_FALSE(renamed("us", "us"));
}

// The meant text as typed whole with the Latin layout active: each
// character through the pair's walk from the Cyrillic layout, key by key.
std::string typedOnLatin(const LanguagePair& pair, std::string_view meant) {
    std::string typed;
    for (std::size_t i = 0; i < meant.size();) {
        const auto lead = static_cast<unsigned char>(meant[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (std::size_t k = 1; k < length; ++k) {
            c = (c << 6) | (static_cast<unsigned char>(meant[i + k]) & 0x3F);
        }
        const char32_t key = c == U' ' ? c : pair.convert(Direction::RusEng, c);
        EXPECT_LT(key, 0x80U) << "no key for " << static_cast<unsigned>(c);
        typed += static_cast<char>(key);
        i += length;
    }
    return typed;
}

// Each sentence comes back from its keys typed on the Latin layout, and
// stays as it is when typed as meant.
void expectEachComesBack(const LanguagePair& pair, std::initializer_list<const char*> sentences) {
    for (const char* meant : sentences) {
        const std::string typed = typedOnLatin(pair, meant);
        EXPECT_EQ(convertAutomatically(typed, nullptr, pair), meant) << typed;
        EXPECT_EQ(convertAutomatically(meant, nullptr, pair), meant) << meant;
    }
}

struct Sentence {
    const char* typed;
    const char* meant;
};

void expectEach(const LanguagePair& pair, std::initializer_list<Sentence> sentences) {
    for (const Sentence& s : sentences) {
        EXPECT_EQ(convertAutomatically(s.typed, nullptr, pair), s.meant) << s.typed;
    }
}

TEST(LanguagePair, UkrainianComesBackAndStaysUkrainian) {
    const LanguagePair ua = pairOf("us", "ua");
    expectEach(ua, {
                       {"ghbdsn", "привіт"},
                       {"Ghbdsn? zr cghfdb&", "Привіт, як справи?"},
                       {"I said ghbdsn", "I said привіт"},
                       {"v`zcj", "м'ясо"},
                       {"Vj] lheps", "Мої друзі"},
                       // Keys of punctuation alone that spell a word: є, її.
                       {"Wt ' afqk", "Це є файл"},
                       {"Z ]] ,fxe", "Я її бачу"},
                       {"Press Enter", "Press Enter"},
                       {"Зкуіі Утеук", "Press Enter"},
                       {"Афшдув ещ щзут", "Failed to open"},
                   });
    expectEachComesBack(ua, {"Привіт, як справи?", "Файл відкрито", "Немає файлу",
                             "Збережено ці зміни.", "Здоровий будь!", "Його ім'я невідоме",
                             "Відкрити файл за допомогою програми", "Додати нову папку",
                             "Її немає в списку", "Єдиний вихід", "Сім'я та друзі",
                             "Оберіть мову інтерфейсу", "Не вдалося зберегти документ."});
}

TEST(LanguagePair, BelarusianComesBackAndStaysBelarusian) {
    const LanguagePair by = pairOf("us", "by");
    expectEach(by, {
                       {"ghsdbnfyyt", "прывітанне"},
                       {"Lpzreq pf lfgfvjue", "Дзякуй за дапамогу"},
                       {"czv]z", "сям'я"},
                       {"Афшдув еў ўзут", "Failed to open"},
                   });
    expectEachComesBack(by, {"Прывітанне, як справы?", "Файл не знойдзены", "Дзякуй за дапамогу",
                             "Захаваць змены ў дакуменце?", "Усё добра", "Сям'я і сябры",
                             "Выберыце мову інтэрфейсу", "Не ўдалося адкрыць файл."});
}

TEST(LanguagePair, AUkrainianSentenceIsNotReadAsRussian) {
    // Words that spell Russian on the Russian layout's keys, and Ukrainian
    // ones that share its letters: the pair's judge leaves them as they
    // are, and writes no Russian letter into a mistyped one.
    const LanguagePair ua = pairOf("us", "ua");
    for (const char* meant : {"Це не помилка, а ваш вибір.", "Виберіть мову інтерфейсу",
                              "Його ім'я невідоме", "Там немає нічого"}) {
        EXPECT_EQ(convertAutomatically(meant, nullptr, ua), meant);
        EXPECT_FALSE(anyWordMistyped(meant, nullptr, ua)) << meant;
    }
    // Typed on US, the key S is і, never ы.
    EXPECT_EQ(convertAutomatically("dbrjhbcnfq", nullptr, ua), "використай");
    EXPECT_EQ(convertAutomatically("ysrjkb", nullptr, ua), "ніколи");
}

} // namespace
} // namespace sorviken::detection
