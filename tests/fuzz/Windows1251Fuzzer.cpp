// Windows-1251 text converted in place: on every implementation, each byte
// becomes what the walk makes of it, and nothing else moves.

#include "FuzzInput.h"
#include "KeyWalk.h"
#include "Windows1251Conversion.h"

#include <algorithm>
#include <span>
#include <string>

using namespace sorviken;
using namespace sorviken::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const Direction direction = input.takeDirection();
    const std::string_view text = input.rest();

    std::string reference(text);
    for (char& c : reference) {
        c = static_cast<char>(convertByteByWalk(direction, static_cast<std::uint8_t>(c)));
    }
    for (const Implementation* implementation : implementationsOfThisProcessor()) {
        const char* name = implementation->name;
        // Converted where it lies, at every offset from an alignment, so the
        // vector blocks start anywhere.
        std::string buffer = "........" + std::string(text);
        const std::size_t offset = text.empty() ? 0 : static_cast<std::uint8_t>(text[0]) % 8;
        std::span<char> target(buffer.data() + offset, text.size());
        std::copy(text.begin(), text.end(), target.begin());
        convertWindows1251(direction, target, *implementation);
        check(std::string_view(target.data(), target.size()) == reference,
              "every byte converts as the walk says", name);
    }
    return 0;
}
