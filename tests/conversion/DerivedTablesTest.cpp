// The fast tables are generated from the walk; these tests hold them to it
// for every input they can see.

#include "UnicodeConversion.h"
#include "WalkToWindows1251Bytes.h"

#include <gtest/gtest.h>

#include <string>

namespace sorviken {
namespace {

class EveryDirection : public ::testing::TestWithParam<Direction> {};

TEST_P(EveryDirection, ByteTableAgreesWithTheWalkForEveryByte) {
    const Direction d = GetParam();
    for (int byte = 0; byte < 256; ++byte) {
        const auto b = static_cast<std::uint8_t>(byte);
        ASSERT_EQ(byteTable(d)[b], convertByteByWalk(d, b)) << "byte " << byte;
    }
}

TEST_P(EveryDirection, Utf16PathAgreesWithTheWalkForEveryCodeUnit) {
    const Direction d = GetParam();
    std::u16string all(0x10000, u'\0');
    for (int unit = 0; unit < 0x10000; ++unit) {
        all[unit] = static_cast<char16_t>(unit);
    }
    convertUtf16(d, all);
    for (int unit = 0; unit < 0x10000; ++unit) {
        const bool surrogate = unit >= 0xD800 && unit <= 0xDFFF;
        const char32_t expected = surrogate ? char32_t(unit) : convertCodePointByWalk(d, unit);
        ASSERT_EQ(char32_t(all[unit]), expected) << "unit " << std::hex << unit;
        ASSERT_EQ(convertUtf16Unit(d, static_cast<char16_t>(unit)), all[unit]);
    }
}

INSTANTIATE_TEST_SUITE_P(Directions, EveryDirection, ::testing::ValuesIn(kAllDirections),
                         [](const ::testing::TestParamInfo<Direction>& info) {
                             return std::string(directionName(info.param));
                         });

TEST(ByteTables, NoDirectionIsTheIdentity) {
    for (int byte = 0; byte < 256; ++byte) {
        EXPECT_EQ(byteTable(Direction::None)[byte], byte);
    }
}

TEST(Utf16, SurrogatePairsAndCharactersWithoutAByteAreLeftAlone) {
    std::u16string text = u"q\U0001F600\xD800q\xDC00ȹ漢";
    convertUtf16(Direction::Full, text);
    EXPECT_EQ(text, u"й\U0001F600\xD800й\xDC00ȹ漢");
}

} // namespace
} // namespace sorviken
