// The fast tables are generated from the walk; these tests hold them to it
// for every input they can see, in every direction.

#include "UnicodeConversion.h"
#include "Utf16ToVectorKeys.h"
#include "WalkToWindows1251Bytes.h"

#include <gtest/gtest.h>

#include <string>

namespace sorviken {
namespace {

TEST(DerivedTables, ByteTableAgreesWithTheWalkForEveryByte) {
    for (Direction d : kAllDirections) {
        for (int byte = 0; byte < 256; ++byte) {
            const auto b = static_cast<std::uint8_t>(byte);
            ASSERT_EQ(byteTable(d)[b], convertByteByWalk(d, b))
                << directionName(d) << ", byte " << byte;
        }
    }
}

TEST(DerivedTables, NoDirectionIsTheIdentity) {
    for (int byte = 0; byte < 256; ++byte) {
        EXPECT_EQ(byteTable(Direction::None)[byte], byte);
    }
}

TEST(DerivedTables, Utf16PagesAgreeWithTheWalkForEveryCodeUnit) {
    for (Direction d : kAllDirections) {
        std::u16string all(0x10000, u'\0');
        for (int unit = 0; unit < 0x10000; ++unit) {
            all[unit] = static_cast<char16_t>(unit);
        }
        convertUtf16(d, all);
        for (int unit = 0; unit < 0x10000; ++unit) {
            const bool surrogate = unit >= 0xD800 && unit <= 0xDFFF;
            const char32_t expected = surrogate ? char32_t(unit) : convertCodePointByWalk(d, unit);
            ASSERT_EQ(char32_t(all[unit]), expected)
                << directionName(d) << ", unit " << std::hex << unit;
            ASSERT_EQ(convertUtf16Unit(d, static_cast<char16_t>(unit)), all[unit]);
        }
    }
}

TEST(DerivedTables, Utf16LeavesSurrogatePairsAndCharactersWithoutAByteAlone) {
    std::u16string text = u"q\U0001F600\xD800q\xDC00ȹ漢";
    convertUtf16(Direction::Full, text);
    EXPECT_EQ(text, u"й\U0001F600\xD800й\xDC00ȹ漢");
}

// The vector keys: each key's converted key is the key of its character's
// conversion, except for the one key whose character becomes №, which the
// kernels leave to the portable code.
TEST(DerivedTables, VectorKeysAgreeWithTheUtf16Pages) {
    for (Direction d : kAllDirections) {
        const KeyConversion& conversion = kKeyConversions[directionIndex(d)];
        for (int key = 0; key < 256; ++key) {
            const char16_t converted = convertUtf16Unit(d, vectorKeyCharacter(key));
            if (key == conversion.escape) {
                EXPECT_EQ(converted, kNumeroSign) << directionName(d);
                continue;
            }
            EXPECT_EQ(vectorKeyCharacter(conversion.convertedKey[key]), converted)
                << directionName(d) << ", key " << key;
        }
        const bool hashBecomesNumeroSign = convertUtf16Unit(d, u'#') == kNumeroSign;
        EXPECT_EQ(conversion.escape, hashBecomesNumeroSign ? '#' : -1) << directionName(d);
    }
}

} // namespace
} // namespace sorviken
