#pragma once

// Words written short with a full stop (т.е., и т. д., см., e.g.): the spelling model reads a dot
// inside a word as a foreign character and a single letter as an unknown word, and would take them
// for keys of the other layout (т.е. for тюею). Read whole, they are as usual as a frequent word.

#include "Alphabets.h"
#include "KeyReadings.h"

#include <cstddef>
#include <string_view>

namespace sorviken::detection {

// Small letters and their full stops, with no space: т. д. is read as т.
// and д. one word each. A letter that stands alone with a full stop more
// often in options (-с. for -c/) is left out.
inline constexpr std::u32string_view kRussianAbbreviations[] = {
    U"т.е.",  U"т.д.",  U"т.п.",  U"т.к.", U"т.н.",  U"т.ч.",  U"т.о.", U"и.о.", U"н.э.", U"т.",
    U"д.",    U"п.",    U"к.",    U"г.",   U"гг.",   U"вв.",   U"см.",  U"ср.",  U"др.",  U"пр.",
    U"стр.",  U"рис.",  U"табл.", U"тыс.", U"млн.",  U"млрд.", U"руб.", U"коп.", U"ул.",  U"им.",
    U"напр.", U"прим.", U"англ.", U"рус.", U"сокр.", U"доп.",  U"мин.", U"сек.", U"гл.",  U"ст.",
    U"кв.",   U"ок.",   U"св.",   U"зам.", U"проф.", U"акад.", U"обл.", U"пос.", U"вкл.", U"искл.",
};
inline constexpr std::u32string_view kEnglishAbbreviations[] = {
    U"e.g.", U"i.e.", U"etc.", U"vs.",  U"cf.",  U"et.",  U"al.", U"mr.", U"mrs.",
    U"ms.",  U"dr.",  U"st.",  U"no.",  U"inc.", U"ltd.", U"jr.", U"sr.", U"approx.",
    U"min.", U"max.", U"sec.", U"ver.", U"fig.", U"vol.", U"p.",  U"pp.", U"ch.",
};

// Russian abbreviations in capitals, which a short word in Latin capitals
// may be typed for on the US layout (WG for ЦП, ABJ for ФИО, CB for СИ):
// such a word is read as them as readily as as a Latin name, and its
// sentence decides. Those whose keys spell a common Latin abbreviation
// (ИП is BG, ЕС is TC) are left out.
inline constexpr std::u32string_view kRussianCapitalAbbreviations[] = {
    U"ЦП",  U"ФИО", U"СИ",  U"ОС",  U"ПК",  U"ПО",  U"БД",  U"США",  U"РФ",  U"СССР",
    U"МВД", U"ГБ",  U"МБ",  U"КБ",  U"ТБ",  U"ЖК",  U"ООО", U"ЗАО",  U"ОАО", U"НДС",
    U"ИНН", U"ВУЗ", U"ООН", U"РАН", U"МГУ", U"СМИ", U"ТВ",  U"ГОСТ", U"ЦБ",  U"ОЗУ",
    U"ПЗУ", U"ЭВМ", U"ГПУ", U"ЦПУ", U"ИИ",  U"АО",  U"ДНК", U"ЖКХ",  U"ВВП", U"ЧП",
};

constexpr bool isRussianCapitalAbbreviation(const char32_t* text, std::size_t size) {
    for (std::u32string_view known : kRussianCapitalAbbreviations) {
        if (known == std::u32string_view(text, size)) {
            return true;
        }
    }
    return false;
}

constexpr char32_t smallLetter(char32_t c) {
    if ((c >= U'A' && c <= U'Z') || (c >= U'А' && c <= U'Я')) {
        return c + 0x20;
    }
    return c == U'Ё' ? U'ё' : c;
}

// Whether `text` (letters of `language` and full stops, the last one a
// full stop) is a word written short in that language.
constexpr bool isAbbreviation(Language language, const char32_t* text, std::size_t size) {
    const auto matches = [&](std::u32string_view known) {
        if (known.size() != size) {
            return false;
        }
        for (std::size_t i = 0; i < size; ++i) {
            if (smallLetter(text[i]) != known[i]) {
                return false;
            }
        }
        return true;
    };
    if (language == Language::Ukrainian || language == Language::Belarusian) {
        return false; // no list of their words written short yet
    }
    if (language == Language::Russian) {
        for (std::u32string_view known : kRussianAbbreviations) {
            if (matches(known)) {
                return true;
            }
        }
        return false;
    }
    for (std::u32string_view known : kEnglishAbbreviations) {
        if (matches(known)) {
            return true;
        }
    }
    return false;
}

// The length in bytes of a Russian word written short and typed on the US
// layout at the start of `text`, where its full stops are slashes (n/t/
// for т.е., cv/ for см.): Latin letters and slashes, ending in a slash,
// that the US layout's keys read as one of kRussianAbbreviations, with
// only a sentence's closing marks after it; 0 where there is none. Such a
// chunk is no path, and is read as one word.
constexpr std::size_t mistypedAbbreviationLength(std::string_view text) {
    std::size_t end = 0;
    while (end < text.size() && end < 8 &&
           ((text[end] >= 'a' && text[end] <= 'z') || (text[end] >= 'A' && text[end] <= 'Z') ||
            text[end] == '/')) {
        ++end;
    }
    for (std::size_t length = end; length >= 2; --length) {
        if (text[length - 1] != '/') {
            continue;
        }
        bool closes = true;
        for (std::size_t k = length; k < text.size() && closes; ++k) {
            const char c = text[k];
            closes = c == ',' || c == ';' || c == ':' || c == ')' || c == ']' || c == '"' ||
                     c == '!' || c == '?' || c == '\'' || c == '\r' || c == '\n';
        }
        if (!closes) {
            continue;
        }
        // Read through the core's own conversion, key by key.
        char32_t read[8]{};
        bool letters = true;
        for (std::size_t k = 0; k < length && letters; ++k) {
            read[k] = convertCharacter(Direction::EngRus, static_cast<unsigned char>(text[k]));
            letters = read[k] == U'.' || isRussianLetter(read[k]);
        }
        if (letters && isAbbreviation(Language::Russian, read, length)) {
            return length;
        }
    }
    return 0;
}

} // namespace sorviken::detection
