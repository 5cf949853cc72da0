// UTF-16 text converted in place, lone surrogates and all: each unit of the
// Basic Multilingual Plane becomes what the walk makes of its character
// through Windows-1251, and every surrogate stays as it is.

#include "FuzzInput.h"
#include "UnicodeConversion.h"

#include <cstring>
#include <string>

using namespace sorviken;
using namespace sorviken::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const Direction direction = input.takeDirection();
    const std::string_view bytes = input.rest();

    std::u16string text(bytes.size() / 2, u'\0');
    std::memcpy(text.data(), bytes.data(), text.size() * 2);
    std::u16string converted = text;
    convertUtf16(direction, converted);

    check(converted.size() == text.size(), "the text keeps its length", "UTF-16");
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        const bool surrogate = unit >= 0xD800 && unit <= 0xDFFF;
        const char32_t expected = surrogate ? unit : convertCodePointByWalk(direction, unit);
        check(converted[i] == expected, "each unit converts as the walk says", "UTF-16");
    }
    return 0;
}
