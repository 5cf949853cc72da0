#pragma once

#include <array>

namespace sorviken {

enum class Direction {
    None,   // nothing converts
    Full,   // both ways at once
    EngRus, // English layout to Russian
    RusEng, // Russian layout to English
};

inline constexpr std::array<Direction, 4> kAllDirections = {Direction::None, Direction::Full,
                                                            Direction::EngRus, Direction::RusEng};

// The window's three controls decide the direction, tested in this order:
// the full check box first, then English to Russian, then Russian to English.
constexpr Direction directionFrom(bool all, bool engRus, bool rusEng) {
    if (all) {
        return Direction::Full;
    }
    if (engRus) {
        return Direction::EngRus;
    }
    if (rusEng) {
        return Direction::RusEng;
    }
    return Direction::None;
}

constexpr int directionIndex(Direction d) {
    return static_cast<int>(d);
}

// A table for each direction, by directionIndex, each built by `build`.
template <typename Build> constexpr auto forEachDirection(Build build) {
    std::array<decltype(build(Direction::None)), kAllDirections.size()> all{};
    for (Direction d : kAllDirections) {
        all[directionIndex(d)] = build(d);
    }
    return all;
}

constexpr const char* directionName(Direction d) {
    switch (d) {
    case Direction::None:
        return "None";
    case Direction::Full:
        return "Full";
    case Direction::EngRus:
        return "EngRus";
    case Direction::RusEng:
        return "RusEng";
    }
    return "Unknown";
}

} // namespace sorviken
