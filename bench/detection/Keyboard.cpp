/*
 * Both directions share one loop that decodes UTF-8 a character at a time, maps it and encodes the
 * result. The way back from Russian to US keys is a table built on first use by running the core's
 * EngRus conversion over printable ASCII and swapping each pair.
 */
#include "Keyboard.h"

#include "UnicodeConversion.h"
#include "Utf8.h"

#include <cstdint>
#include <map>

namespace sorviken::bench {

namespace {

// For each character of the Russian layout, the US character of its key.
const std::map<char32_t, char32_t>& usKeyOfRussian() {
    static const std::map<char32_t, char32_t> keys = [] {
        std::map<char32_t, char32_t> k;
        for (char32_t us = 0x20; us < 0x7F; ++us) {
            const char32_t russian = convertCodePointByWalk(Direction::EngRus, us);
            if (russian != us) {
                // emplace keeps the first entry, so if two US characters gave the same Russian
                // one, the lower code would win.
                k.emplace(russian, us);
            }
        }
        return k;
    }();
    return keys;
}

template <typename Key> std::string typeEach(std::string_view text, Key key) {
    std::string out;
    const auto* p = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const Utf8Sequence s = readUtf8Sequence(p, end);
        if (s.kind != Utf8Sequence::Kind::Character) {
            // Where no character can be read, one byte is copied unchanged and the loop steps past
            // it, so malformed input still comes to an end.
            out.push_back(static_cast<char>(*p++));
            continue;
        }
        char bytes[kMaxUtf8SequenceLength];
        out.append(bytes, writeUtf8(key(s.codePoint), bytes));
        p += s.length;
    }
    return out;
}

} // namespace

std::string typeOnUsLayout(std::string_view russian) {
    return typeEach(russian, [](char32_t c) {
        const auto found = usKeyOfRussian().find(c);
        return found == usKeyOfRussian().end() ? c : found->second;
    });
}

std::string typeOnRussianLayout(std::string_view english) {
    return typeEach(english, [](char32_t c) {
        return c >= 0x20 && c < 0x7F ? convertCodePointByWalk(Direction::EngRus, c) : c;
    });
}

} // namespace sorviken::bench
