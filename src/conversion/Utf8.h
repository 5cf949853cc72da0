#pragma once

// Reading and writing UTF-8, one sequence at a time. A byte that is not part
// of a well-formed sequence is reported as such, so that the converters can
// pass it through unchanged.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace sorviken {

struct Utf8Sequence {
    enum class Kind {
        Character,  // a well-formed sequence of `length` bytes encoding `codePoint`
        Invalid,    // the first byte belongs to no well-formed sequence; length is 1
        Incomplete, // the bytes up to the end are a proper prefix of a well-formed sequence
    };
    Kind kind = Kind::Invalid;
    std::size_t length = 1;
    char32_t codePoint = 0;
};

inline constexpr std::size_t kMaxUtf8SequenceLength = 4;

constexpr bool isUtf8Continuation(std::uint8_t byte) {
    return (byte & 0xC0) == 0x80;
}

// The number of characters (code points) of UTF-8 text, as editors count
// them when the caret moves over Latin and Cyrillic text: every byte but a
// continuation byte starts one.
constexpr std::size_t countUtf8Characters(std::string_view utf8) {
    std::size_t count = 0;
    for (const char byte : utf8) {
        count += isUtf8Continuation(static_cast<std::uint8_t>(byte)) ? 0 : 1;
    }
    return count;
}

// Reads the sequence that starts at `p`, looking no further than `end`
// (p < end). Well-formed means as the Unicode standard defines it: no
// overlong forms, no encoded surrogates (U+D800..U+DFFF), nothing above
// U+10FFFF, so the lead bytes C0, C1 and F5..FF never start a sequence. The
// range allowed for the second byte depends on the lead; every later byte is
// any continuation byte. A sequence cut short by `end` is Incomplete only if
// every byte present could still begin a well-formed sequence.
constexpr Utf8Sequence readUtf8Sequence(const std::uint8_t* p, const std::uint8_t* end) {
    const std::uint8_t lead = p[0];
    if (lead < 0x80) {
        return {Utf8Sequence::Kind::Character, 1, lead};
    }

    std::size_t length = 0;
    std::uint8_t secondLow = 0x80;
    std::uint8_t secondHigh = 0xBF;
    char32_t value = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        if (lead == 0xE0) {
            secondLow = 0xA0; // below: overlong
        } else if (lead == 0xED) {
            secondHigh = 0x9F; // above: surrogates
        }
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        if (lead == 0xF0) {
            secondLow = 0x90; // below: overlong
        } else if (lead == 0xF4) {
            secondHigh = 0x8F; // above: beyond U+10FFFF
        }
    } else {
        return {}; // a continuation byte, C0, C1 or F5..FF
    }

    for (std::size_t i = 1; i < length; ++i) {
        if (p + i == end) {
            return {Utf8Sequence::Kind::Incomplete, static_cast<std::size_t>(end - p), 0};
        }
        const std::uint8_t byte = p[i];
        const bool fits =
            i == 1 ? byte >= secondLow && byte <= secondHigh : isUtf8Continuation(byte);
        if (!fits) {
            return {};
        }
        value = (value << 6) | (byte & 0x3F);
    }
    return {Utf8Sequence::Kind::Character, length, value};
}

// Writes the UTF-8 form of a Unicode scalar value to `out` and returns the
// number of bytes written, 1 to 4.
constexpr std::size_t writeUtf8(char32_t c, char* out) {
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (c >> 12));
        out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (c >> 18));
    out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

} // namespace sorviken
