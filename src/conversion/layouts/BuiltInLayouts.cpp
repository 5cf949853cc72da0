/*
 * Hands out the entries of the generated constant table as LayoutPair objects that own copies of
 * their names and keys, all of them or the one found by its two names.
 */
#include "BuiltInLayouts.h"

#include "BuiltInLayoutKeys.h"

namespace sorviken {

namespace {

LayoutPair pairOf(const built_in::BuiltInLayoutPair& builtIn) {
    return LayoutPair{
        {std::string(builtIn.typedOn.name), std::string(builtIn.typedOn.description)},
        {std::string(builtIn.meant.name), std::string(builtIn.meant.description)},
        {builtIn.keys.begin(), builtIn.keys.end()},
    };
}

} // namespace

std::vector<LayoutPair> builtInLayoutPairs() {
    std::vector<LayoutPair> pairs;
    for (const built_in::BuiltInLayoutPair& builtIn : built_in::kBuiltInLayoutPairs) {
        pairs.push_back(pairOf(builtIn));
    }
    return pairs;
}

std::optional<LayoutPair> builtInLayoutPair(std::string_view typedOn, std::string_view meant) {
    for (const built_in::BuiltInLayoutPair& builtIn : built_in::kBuiltInLayoutPairs) {
        if (builtIn.typedOn.name == typedOn && builtIn.meant.name == meant) {
            return pairOf(builtIn);
        }
        // The same entry serves the opposite order: asking for ua,us finds us,ua and swaps the two
        // sides of each key. Names must match exactly.
        if (builtIn.typedOn.name == meant && builtIn.meant.name == typedOn) {
            return pairOf(builtIn).reversed();
        }
    }
    return std::nullopt;
}

} // namespace sorviken
