#pragma once

// What every fuzz target shares: reading its choices (direction, chunk
// borders, flags) off the front of the fuzzer's bytes, the reference it is
// held to, and the implementations to run.

#include "Direction.h"
#include "Implementations.h"
#include "UnicodeConversion.h"
#include "Utf8.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace sorviken::fuzz {

// Takes choices off the front of the input; what is left is the text.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint8_t takeByte() {
        if (size_ == 0) {
            return 0;
        }
        --size_;
        return *data_++;
    }

    Direction takeDirection() { return kAllDirections[takeByte() % kAllDirections.size()]; }

    std::string_view rest() const { return {reinterpret_cast<const char*>(data_), size_}; }

    // The rest as UTF-16 code units, any of them: lone surrogates too. An
    // odd last byte is left out.
    std::u16string restAsUtf16() const {
        std::u16string units(size_ / 2, u'\0');
        std::memcpy(units.data(), data_, units.size() * 2);
        return units;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

// Every implementation this processor supports, the portable code
// included, so each input goes through every one that can run here.
inline std::vector<const Implementation*> implementationsOfThisProcessor() {
    std::vector<const Implementation*> supported;
    for (const Implementation& i : implementations()) {
        if (i.supported()) {
            supported.push_back(&i);
        }
    }
    return supported;
}

// A broken property: says which and stops the run, so libFuzzer keeps the
// input that shows it.
[[noreturn]] inline void broken(const char* property, const char* where) {
    std::fprintf(stderr, "property broken: %s (%s)\n", property, where);
    std::abort();
}

inline void check(bool holds, const char* property, const char* where) {
    if (!holds) {
        broken(property, where);
    }
}

// The reference for one UTF-16 code unit: a unit of the Basic Multilingual
// Plane as the walk converts its character through Windows-1251; a
// surrogate, paired or not, unchanged.
inline char16_t referenceUtf16Unit(Direction direction, char16_t unit) {
    const bool surrogate = unit >= 0xD800 && unit <= 0xDFFF;
    return surrogate ? unit : static_cast<char16_t>(convertCodePointByWalk(direction, unit));
}

// The reference for UTF-8: each well-formed sequence decoded, its character
// converted through its Windows-1251 byte by the walk (a character without
// one unchanged), every other byte copied. Also counts the characters of
// each line, an ill-formed byte counting as one.
struct Utf8Reference {
    std::string text;
    std::vector<std::size_t> lineLengths{0};
};

inline Utf8Reference referenceUtf8(Direction direction, std::string_view in) {
    Utf8Reference ref;
    const auto* p = reinterpret_cast<const std::uint8_t*>(in.data());
    const auto* end = p + in.size();
    while (p < end) {
        const Utf8Sequence s = readUtf8Sequence(p, end);
        if (s.kind == Utf8Sequence::Kind::Character) {
            char bytes[kMaxUtf8SequenceLength];
            ref.text.append(bytes,
                            writeUtf8(convertCodePointByWalk(direction, s.codePoint), bytes));
            if (s.codePoint == U'\n') {
                ref.lineLengths.push_back(0);
            } else {
                ++ref.lineLengths.back();
            }
            p += s.length;
        } else {
            ref.text.push_back(static_cast<char>(*p));
            ++ref.lineLengths.back();
            ++p;
        }
    }
    return ref;
}

// Characters per line of UTF-8 text, counted as above.
inline std::vector<std::size_t> utf8LineLengths(std::string_view text) {
    return referenceUtf8(Direction::None, text).lineLengths;
}

} // namespace sorviken::fuzz
