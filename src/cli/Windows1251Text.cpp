/*
 * Translates text between Windows-1251 and UTF-8 with two tables built at compile time from
 * fromWindows1251. One gives the UTF-8 bytes for each of the 256 byte values, the other gives the
 * byte for a code point below kTableEnd; code points from there on are asked of toWindows1251.
 * Both public functions append to the caller's string and leave what it already holds in place.
 */
#include "Windows1251Text.h"

#include "Utf8.h"
#include "Windows1251.h"

#include <array>
#include <cstdint>

namespace sorviken::cli {

namespace {

// The UTF-8 form of each byte: its length and up to three bytes.
struct Utf8Form {
    std::uint8_t length = 0;
    std::array<char, 3> bytes{};
};

constexpr std::array<Utf8Form, 256> buildUtf8Forms() {
    std::array<Utf8Form, 256> forms{};
    for (int byte = 0; byte < 256; ++byte) {
        Utf8Form& form = forms[byte];
        const std::optional<char16_t> c = fromWindows1251(static_cast<std::uint8_t>(byte));
        if (!c) {
            form.length = 1;
            form.bytes[0] = static_cast<char>(byte);
            continue;
        }
        // A char16_t is below U+10000, so at most three bytes of this buffer are filled and they
        // fit in form.bytes.
        char bytes[kMaxUtf8SequenceLength]{};
        form.length = static_cast<std::uint8_t>(writeUtf8(*c, bytes));
        for (std::size_t i = 0; i < form.length; ++i) {
            form.bytes[i] = bytes[i];
        }
    }
    return forms;
}

constexpr auto kUtf8Forms = buildUtf8Forms();

// The byte of each character below U+2200 that has one (0 for none: NUL is
// ASCII and never looked up here), and of the few above it.
constexpr std::size_t kTableEnd = 0x2200;

constexpr std::array<std::uint8_t, kTableEnd> buildBytes() {
    std::array<std::uint8_t, kTableEnd> bytes{};
    for (int byte = 0x80; byte < 256; ++byte) {
        const std::optional<char16_t> c = fromWindows1251(static_cast<std::uint8_t>(byte));
        if (c && *c < kTableEnd) {
            bytes[*c] = static_cast<std::uint8_t>(byte);
        }
    }
    return bytes;
}

constexpr auto kBytes = buildBytes();

std::optional<std::uint8_t> byteOf(char32_t c) {
    if (c < kTableEnd) {
        if (c < 0x80) {
            return static_cast<std::uint8_t>(c);
        }
        if (kBytes[c] != 0) {
            return kBytes[c];
        }
        return std::nullopt;
    }
    return toWindows1251(c);
}

} // namespace

// Byte 0xDF, the letter Я (U+042F), is appended as 0xD0 0xAF.
void appendWindows1251AsUtf8(std::string_view bytes, std::string& out) {
    for (const char byte : bytes) {
        const Utf8Form& form = kUtf8Forms[static_cast<std::uint8_t>(byte)];
        out.append(form.bytes.data(), form.length);
    }
}

void appendUtf8AsWindows1251(std::string_view text, std::string& out) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        if (*p < 0x80) {
            out.push_back(static_cast<char>(*p++));
            continue;
        }
        const Utf8Sequence s = readUtf8Sequence(p, end);
        // Only the first byte of a bad sequence is copied, and reading resumes at the next one, so
        // a valid character right after it is not lost.
        if (s.kind != Utf8Sequence::Kind::Character) {
            out.push_back(static_cast<char>(*p++));
            continue;
        }
        // For Я, 0xD0 0xAF is read as U+042F, kBytes gives 0xDF, and p moves on by two.
        if (const std::optional<std::uint8_t> byte = byteOf(s.codePoint)) {
            out.push_back(static_cast<char>(*byte));
        } else {
            out.append(reinterpret_cast<const char*>(p), s.length);
        }
        p += s.length;
    }
}

} // namespace sorviken::cli
