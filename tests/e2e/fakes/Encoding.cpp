/*
 * Converts text between the encodings that selections carry, byte by byte and without locale or
 * library converters. The functions keep no state, and only the conversion to Latin-1 can fail.
 */
#include "Encoding.h"

namespace fakes {

// The lead byte carries the length and the top bits, each following byte six bits more: U+0416
// gives 0xd0 (0x416 >> 6 is 0x10) and 0x96 (the low six bits are 0x16).
std::string utf8FromCodePoint(std::uint32_t code) {
    std::string out;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xc0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3f));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xe0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (code & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (code & 0x3f));
    }
    return out;
}

std::optional<std::string> latin1FromUtf8(const std::string& utf8) {
    std::string latin1;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte < 0x80) {
            latin1 += static_cast<char>(byte);
            continue;
        }
        // Only the two-byte sequences of U+0080 to U+00FF have a Latin-1 byte.
        if ((byte != 0xc2 && byte != 0xc3) || i + 1 >= utf8.size()) {
            return std::nullopt;
        }
        const auto next = static_cast<unsigned char>(utf8[i + 1]);
        if ((next & 0xc0) != 0x80) {
            return std::nullopt;
        }
        // The lead byte gives the top two bits: c3 a9 becomes 0xc0 | 0x29, which is 0xe9.
        latin1 += static_cast<char>(((byte & 0x03) << 6) | (next & 0x3f));
        ++i;
    }
    return latin1;
}

// Drops the continuation bytes (10xxxxxx) first, then the byte that leads them; an empty text
// stays empty.
std::string withoutLastCharacter(std::string text) {
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xc0) == 0x80) {
        text.pop_back();
    }
    if (!text.empty()) {
        text.pop_back();
    }
    return text;
}

} // namespace fakes
