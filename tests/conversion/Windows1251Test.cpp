// The code page as this program knows it, checked against the system's
// iconv over every code point of the Basic Multilingual Plane.

#include "Windows1251.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <cerrno>
#include <optional>

namespace sorviken {
namespace {

// Owns one iconv descriptor. Copying is deleted because two owners would close the same descriptor
// twice.
class Iconv {
public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Iconv() {
        if (valid()) {
            iconv_close(cd_);
        }
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    // iconv_open reports failure with -1 cast to the descriptor type, not with null, so a null
    // check would miss it.
    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts one whole input; nothing when iconv refuses any of it.
    std::optional<std::string> convert(const std::string& in) {
        // A call without input puts the descriptor back to its initial state, so a refused input
        // leaves nothing behind for the next.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        // Room enough for the single characters converted here, which take at most four bytes in
        // UTF-32LE.
        std::string out(16, '\0');
        char* inPtr = const_cast<char*>(in.data());
        size_t inLeft = in.size();
        char* outPtr = out.data();
        size_t outLeft = out.size();
        if (iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) {
            return std::nullopt;
        }
        // iconv lowers outLeft by what it wrote: one byte written leaves 15 of 16, and the string
        // shrinks to 1.
        out.resize(out.size() - outLeft);
        return out;
    }

private:
    iconv_t cd_;
};

std::string utf32le(char32_t c) {
    std::string s(4, '\0');
    // Lowest byte first, so U+0416 becomes 16 04 00 00. The LE in the encoding's name settles the
    // order, and no byte order mark is involved.
    for (int i = 0; i < 4; ++i) {
        s[i] = static_cast<char>((c >> (8 * i)) & 0xFF);
    }
    return s;
}

TEST(Windows1251, EncodingAgreesWithIconvOverTheBasicMultilingualPlane) {
    Iconv encoder("WINDOWS-1251", "UTF-32LE");
    ASSERT_TRUE(encoder.valid());
    int encodable = 0;
    for (char32_t c = 0; c < 0x10000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) {
            continue;
        }
        const auto fromIconv = encoder.convert(utf32le(c));
        const auto ours = toWindows1251(c);
        ASSERT_EQ(fromIconv.has_value(), ours.has_value()) << "U+" << std::hex << int(c);
        if (ours) {
            ++encodable;
            ASSERT_EQ(fromIconv->size(), 1u);
            ASSERT_EQ(static_cast<std::uint8_t>((*fromIconv)[0]), *ours)
                << "U+" << std::hex << int(c);
        }
    }
    // Agreement alone would also hold if both sides refused everything; the count rules that out.
    EXPECT_EQ(encodable, 255); // every byte but 0x98
}

TEST(Windows1251, DecodingAgreesWithIconvForEveryByte) {
    Iconv decoder("UTF-32LE", "WINDOWS-1251");
    ASSERT_TRUE(decoder.valid());
    for (int byte = 0; byte < 256; ++byte) {
        const auto fromIconv = decoder.convert(std::string(1, static_cast<char>(byte)));
        const auto ours = fromWindows1251(static_cast<std::uint8_t>(byte));
        ASSERT_EQ(fromIconv.has_value(), ours.has_value()) << byte;
        if (ours) {
            ASSERT_EQ(*fromIconv, utf32le(*ours)) << byte;
            // The byte must also survive the way back, so the two functions are inverses on each
            // byte that decodes.
            EXPECT_EQ(toWindows1251(*ours), byte);
        }
    }
}

} // namespace
} // namespace sorviken
