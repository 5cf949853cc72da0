// The UTF-8 stream converter, fed the text in chunks cut anywhere: on every
// implementation, the output equals the reference, chunk borders change
// nothing, and every line keeps its number of characters.

#include "FuzzInput.h"
#include "Utf8Conversion.h"

#include <algorithm>
#include <vector>

using namespace sorviken;
using namespace sorviken::fuzz;

namespace {

// Chunk sizes taken from the input: each byte is one chunk's size (0 gives
// an empty chunk), cycled until the text is used up; without a size that
// is not 0, the text goes in whole.
std::string convertInChunks(Direction direction, const Implementation& implementation,
                            std::string_view text, const std::vector<std::uint8_t>& sizes) {
    Utf8Converter converter(direction, implementation);
    std::string out;
    const bool progresses = std::any_of(sizes.begin(), sizes.end(), [](auto s) { return s != 0; });
    std::size_t at = 0;
    for (std::size_t i = 0; progresses && at < text.size(); ++i) {
        const std::string_view chunk = text.substr(at, sizes[i % sizes.size()]);
        // The counting form, with exactly the room it asks for.
        std::vector<char> room(Utf8Converter::outputCapacity(chunk.size()));
        out.append(room.data(), converter.convert(chunk, room.data()));
        at += chunk.size();
    }
    converter.convert(text.substr(at), out);
    converter.finish(out);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const Direction direction = input.takeDirection();
    std::vector<std::uint8_t> sizes(input.takeByte() % 8);
    for (auto& s : sizes)
        s = input.takeByte();
    const std::string_view text = input.rest();

    const Utf8Reference reference = referenceUtf8(direction, text);
    for (const Implementation* implementation : implementationsOfThisProcessor()) {
        const char* name = implementation->name;
        const std::string whole = convertUtf8(direction, text, *implementation);
        check(whole == reference.text, "the whole text converts as the reference", name);
        check(convertInChunks(direction, *implementation, text, sizes) == whole,
              "chunk borders change nothing", name);
        check(utf8LineLengths(whole) == reference.lineLengths,
              "every line keeps its number of characters", name);
    }
    return 0;
}
