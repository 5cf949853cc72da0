#pragma once

// Latin-1, the encoding of the oldest text type of X selections (STRING),
// to and from UTF-8, through the core's UTF-8 reading and writing.

#include "Utf8.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sorviken::desktop::x11 {

inline std::string latin1ToUtf8(std::string_view latin1) {
    std::string utf8;
    utf8.reserve(latin1.size());
    for (unsigned char c : latin1) {
        char bytes[kMaxUtf8SequenceLength];
        utf8.append(bytes, writeUtf8(c, bytes));
    }
    return utf8;
}

// The text in Latin-1, or none when it holds a character beyond U+00FF or
// bytes that are not UTF-8: then it cannot be offered as STRING.
inline std::optional<std::string> utf8ToLatin1(std::string_view utf8) {
    std::string latin1;
    latin1.reserve(utf8.size());
    const auto* p = reinterpret_cast<const std::uint8_t*>(utf8.data());
    const auto* end = p + utf8.size();
    while (p < end) {
        const Utf8Sequence sequence = readUtf8Sequence(p, end);
        if (sequence.kind != Utf8Sequence::Kind::Character || sequence.codePoint > 0xFF) {
            return std::nullopt;
        }
        latin1 += static_cast<char>(sequence.codePoint);
        p += sequence.length;
    }
    return latin1;
}

} // namespace sorviken::desktop::x11
