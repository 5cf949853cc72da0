// UTF-16 text converted in place, lone surrogates and all: each unit of the
// Basic Multilingual Plane becomes what the walk makes of its character
// through Windows-1251, and every surrogate stays as it is.

#include "FuzzInput.h"
#include "UnicodeConversion.h"

#include <string>

using namespace sorviken;
using namespace sorviken::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const Direction direction = input.takeDirection();
    const std::u16string text = input.restAsUtf16();
    std::u16string converted = text;
    convertUtf16(direction, converted);

    check(converted.size() == text.size(), "the text keeps its length", "UTF-16");
    for (std::size_t i = 0; i < text.size(); ++i) {
        check(converted[i] == referenceUtf16Unit(direction, text[i]),
              "each unit converts as the walk says", "UTF-16");
    }
    return 0;
}
