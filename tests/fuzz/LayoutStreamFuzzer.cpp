// A layout pair's UTF-8 stream, fed the text in chunks cut anywhere: the
// output equals the pair's walk, and chunk borders change nothing. The pair
// is a built-in one, in either order, or one made from the input: keys with
// characters of one to four bytes, on two keys, or missing on one layout.

#include "BuiltInLayouts.h"
#include "FuzzInput.h"
#include "LayoutConversion.h"

#include <algorithm>
#include <vector>

using namespace sorviken;
using namespace sorviken::fuzz;

namespace {

// A character of each length, or none, from two bytes of the input.
char32_t characterFrom(FuzzInput& input) {
    const std::uint8_t kind = input.takeByte();
    const std::uint8_t value = input.takeByte();
    switch (kind % 5) {
    case 0:
        return 0;
    case 1:
        return 0x20 + value % 0x60; // ASCII
    case 2:
        return 0x400 + value; // Cyrillic and beyond, two bytes
    case 3:
        return 0x2100 + value; // three bytes, № among them
    default:
        return 0x1F600 + value; // four bytes
    }
}

LayoutPair pairFrom(FuzzInput& input) {
    const std::uint8_t choice = input.takeByte();
    const std::vector<LayoutPair> builtIn = builtInLayoutPairs();
    if (choice < 2 * builtIn.size()) {
        const LayoutPair& pair = builtIn[choice / 2];
        return choice % 2 == 0 ? pair : pair.reversed();
    }
    LayoutPair pair{{"a", ""}, {"b", ""}, {}};
    pair.keys.resize(input.takeByte() % 8);
    for (KeyCharacters& key : pair.keys) {
        for (char32_t* c : {&key.typed[0], &key.typed[1], &key.meant[0], &key.meant[1]}) {
            *c = characterFrom(input);
        }
    }
    return pair;
}

std::string convertInChunks(const LayoutTables& tables, std::string_view text,
                            const std::vector<std::uint8_t>& sizes) {
    LayoutUtf8Converter converter(tables);
    std::string out;
    const bool progresses = std::any_of(sizes.begin(), sizes.end(), [](auto s) { return s != 0; });
    std::size_t at = 0;
    for (std::size_t i = 0; progresses && at < text.size(); ++i) {
        const std::string_view chunk = text.substr(at, sizes[i % sizes.size()]);
        // The counting form, with exactly the room it asks for.
        std::vector<char> room(LayoutUtf8Converter::outputCapacity(chunk.size()));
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
    const LayoutPair pair = pairFrom(input);
    std::vector<std::uint8_t> sizes(input.takeByte() % 8);
    for (auto& s : sizes)
        s = input.takeByte();
    const std::string_view text = input.rest();

    const LayoutTables tables(pair);
    const std::string whole = convertUtf8ByLayout(tables, text);
    check(whole == convertUtf8ByLayoutWalk(pair, text), "the whole text converts as the walk",
          pair.spelling().c_str());
    check(convertInChunks(tables, text, sizes) == whole, "chunk borders change nothing",
          pair.spelling().c_str());
    return 0;
}
