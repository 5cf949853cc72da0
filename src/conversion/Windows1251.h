#pragma once

// The Windows-1251 code page: bytes 0x00 to 0x7F are ASCII; the upper half is
// listed below. 0x98 has no character.

#include <array>
#include <cstdint>
#include <optional>

namespace sorviken {

inline constexpr char16_t kNoCharacter = 0xFFFF;

// Sixteen characters a row, as the code page's charts show them.
// clang-format off
inline constexpr std::array<char16_t, 128> kWindows1251UpperHalf = {
    // 0x80
    u'Ђ', u'Ѓ', u'‚', u'ѓ', u'„', u'…', u'†', u'‡', u'€', u'‰', u'Љ', u'‹', u'Њ', u'Ќ', u'Ћ', u'Џ',
    // 0x90
    u'ђ', u'‘', u'’', u'“', u'”', u'•', u'–', u'—', kNoCharacter, u'™', u'љ', u'›', u'њ', u'ќ', u'ћ', u'џ',
    // 0xA0: no-break space and soft hyphen are written as escapes.
    u'\u00A0', u'Ў', u'ў', u'Ј', u'¤', u'Ґ', u'¦', u'§', u'Ё', u'©', u'Є', u'«', u'¬', u'\u00AD', u'®', u'Ї',
    // 0xB0
    u'°', u'±', u'І', u'і', u'ґ', u'µ', u'¶', u'·', u'ё', u'№', u'є', u'»', u'ј', u'Ѕ', u'ѕ', u'ї',
    // 0xC0
    u'А', u'Б', u'В', u'Г', u'Д', u'Е', u'Ж', u'З', u'И', u'Й', u'К', u'Л', u'М', u'Н', u'О', u'П',
    // 0xD0
    u'Р', u'С', u'Т', u'У', u'Ф', u'Х', u'Ц', u'Ч', u'Ш', u'Щ', u'Ъ', u'Ы', u'Ь', u'Э', u'Ю', u'Я',
    // 0xE0
    u'а', u'б', u'в', u'г', u'д', u'е', u'ж', u'з', u'и', u'й', u'к', u'л', u'м', u'н', u'о', u'п',
    // 0xF0
    u'р', u'с', u'т', u'у', u'ф', u'х', u'ц', u'ч', u'ш', u'щ', u'ъ', u'ы', u'ь', u'э', u'ю', u'я',
};
// clang-format on

// The character of a byte, or nothing for the one byte without a character.
constexpr std::optional<char16_t> fromWindows1251(std::uint8_t byte) {
    if (byte < 0x80) {
        return char16_t{byte};
    }
    const char16_t c = kWindows1251UpperHalf[byte - 0x80];
    if (c == kNoCharacter) {
        return std::nullopt;
    }
    return c;
}

// The byte of a character, or nothing when Windows-1251 has no byte for it.
// A plain search: the fast paths are tables derived from it.
constexpr std::optional<std::uint8_t> toWindows1251(char32_t c) {
    if (c < 0x80) {
        return static_cast<std::uint8_t>(c);
    }
    for (int i = 0; i < 128; ++i) {
        if (kWindows1251UpperHalf[i] != kNoCharacter && kWindows1251UpperHalf[i] == c) {
            return static_cast<std::uint8_t>(0x80 + i);
        }
    }
    return std::nullopt;
}

} // namespace sorviken
