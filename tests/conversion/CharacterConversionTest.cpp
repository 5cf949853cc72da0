// What single characters become in each direction, through the key table and
// the case folding.

#include "UnicodeConversion.h"

#include <gtest/gtest.h>

#include <string>

namespace sorviken {
namespace {

std::u16string converted(Direction d, std::u16string text) {
    convertUtf16(d, text);
    return text;
}

struct CharCase {
    const char* name;
    char16_t in;
    char16_t full;
    char16_t engRus;
    char16_t rusEng;
};

TEST(CharacterConversion, TableOfCharactersInThreeDirections) {
    const CharCase cases[] = {
        // The seven characters that stand in both columns.
        {"double quote", u'"', u'@', u'Э', u'@'},
        {"comma", u',', u'б', u'б', u'?'},
        {"full stop", u'.', u'ю', u'ю', u'/'},
        {"slash", u'/', u'.', u'.', u'|'},
        {"colon", u':', u'^', u'Ж', u'^'},
        {"semicolon", u';', u'ж', u'ж', u'$'},
        {"question mark", u'?', u',', u',', u'&'},
        // The walk stops at the first row: б gives a comma, @ a double quote.
        {"be", u'б', u',', u'б', u','},
        {"commercial at", u'@', u'"', u'"', u'@'},
        // Capitals through their small letters, across alphabets.
        {"Latin Q", u'Q', u'Й', u'Й', u'Q'},
        {"Cyrillic Р", u'Р', u'H', u'Р', u'H'},
        {"Cyrillic Я", u'Я', u'Z', u'Я', u'Z'},
        {"Й", u'Й', u'Q', u'Й', u'Q'},
        // Capitals whose small letter converts to punctuation stay punctuation.
        {"Х", u'Х', u'[', u'Х', u'['},
        {"Ъ", u'Ъ', u']', u'Ъ', u']'},
        {"Э", u'Э', u'\'', u'Э', u'\''},
        {"Ж", u'Ж', u';', u'Ж', u';'},
        {"Б", u'Б', u',', u'Б', u','},
        {"Ю", u'Ю', u'.', u'Ю', u'.'},
        {"left curly bracket", u'{', u'Х', u'Х', u'{'},
        {"right curly bracket", u'}', u'Ъ', u'Ъ', u'}'},
        {"less-than", u'<', u'Б', u'Б', u'<'},
        // Ё and ё are never folded; they have rows of their own.
        {"Ё", u'Ё', u'~', u'Ё', u'~'},
        {"ё", u'ё', u'`', u'ё', u'`'},
        {"tilde", u'~', u'Ё', u'Ё', u'~'},
        {"numero sign", u'№', u'#', u'№', u'#'},
        {"number sign", u'#', u'№', u'№', u'#'},
        // Characters without a row never change.
        {"digit", u'7', u'7', u'7', u'7'},
        {"space", u' ', u' ', u' ', u' '},
        {"hyphen", u'-', u'-', u'-', u'-'},
        {"backslash", u'\\', u'\\', u'\\', u'\\'},
        {"Ukrainian і", u'і', u'і', u'і', u'і'},
        {"Ukrainian Ї", u'Ї', u'Ї', u'Ї', u'Ї'},
        {"no-break space", u'\u00A0', u'\u00A0', u'\u00A0', u'\u00A0'},
        {"a character with no byte", u'ß', u'ß', u'ß', u'ß'},
    };
    for (const auto& c : cases) {
        const std::u16string in(1, c.in);
        EXPECT_EQ(converted(Direction::Full, in), std::u16string(1, c.full)) << c.name;
        EXPECT_EQ(converted(Direction::EngRus, in), std::u16string(1, c.engRus)) << c.name;
        EXPECT_EQ(converted(Direction::RusEng, in), std::u16string(1, c.rusEng)) << c.name;
        EXPECT_EQ(converted(Direction::None, in), in) << c.name;
    }
}

TEST(CharacterConversion, EveryCapitalLetterOfBothAlphabetsComesOutAsACapitalOrPunctuation) {
    for (char16_t c : std::u16string(u"QWERTYUIOPASDFGHJKLZXCVBNMЙЦУКЕНГШЩЗФЫВАПРОЛДЯЧСМИТЬ")) {
        const char16_t out = converted(Direction::Full, std::u16string(1, c))[0];
        const bool latinCapital = out >= u'A' && out <= u'Z';
        const bool cyrillicCapital = out >= u'А' && out <= u'Я';
        EXPECT_TRUE(latinCapital || cyrillicCapital) << int(c) << " -> " << int(out);
    }
}

} // namespace
} // namespace sorviken
