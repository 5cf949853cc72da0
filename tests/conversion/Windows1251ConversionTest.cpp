// Raw Windows-1251 text converts byte for byte as the byte tables say, in
// any length, through every implementation.

#include "Windows1251Conversion.h"
#include "WalkToWindows1251Bytes.h"
#include "conversion/EveryImplementation.h"

#include <gtest/gtest.h>

#include <string>

namespace sorviken {
namespace {

class Windows1251Conversion : public EveryWay {};
SORVIKEN_EVERY_WAY(Windows1251Conversion);

TEST_P(Windows1251Conversion, EveryByteAtEveryOffsetAsTheByteTableSays) {
    const Direction d = direction();
    // Lengths around the vector blocks, every byte at many offsets.
    for (std::size_t length : {0, 1, 31, 32, 33, 63, 64, 65, 256, 300, 1000}) {
        std::string text(length, '\0');
        for (std::size_t i = 0; i < length; ++i) {
            text[i] = static_cast<char>((i * 7 + length) & 0xFF);
        }
        std::string expected = text;
        for (char& c : expected) {
            c = static_cast<char>(byteTable(d)[static_cast<unsigned char>(c)]);
        }
        convertWindows1251(d, text, implementation());
        ASSERT_EQ(text, expected) << "length " << length;
    }
}

} // namespace
} // namespace sorviken
