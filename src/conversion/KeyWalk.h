#pragma once

// The definition of the conversion of one character: the walk over the key
// table with the case folding around it. Everything that converts text fast
// is generated from this walk and tested against it.

#include "CaseFolding.h"
#include "Direction.h"
#include "KeyPairs.h"

#include <cstdint>

namespace sorviken {

// Walks the rows 1 to 48 in order and replaces bukva by the other cell of
// the first row that matches; with no match it keeps its character. In full
// direction each row tries its English cell before its Russian one.
constexpr void lookUpKeyPairs(Direction direction, OneChar& bukva) {
    for (std::size_t row = 0; row < kKeyPairRows; ++row) {
        const bool engSide = direction == Direction::Full || direction == Direction::EngRus;
        const bool rusSide = direction == Direction::Full || direction == Direction::RusEng;
        if (engSide && EngKey[row] == bukva) {
            bukva = RusKey[row];
            return;
        }
        if (rusSide && RusKey[row] == bukva) {
            bukva = EngKey[row];
            return;
        }
    }
}

// One step of the pass for one character: fold, look up, and raise again if
// the character was folded.
constexpr void convertStep(Direction direction, CharStep& step) {
    BigBukva(step);
    lookUpKeyPairs(direction, step.Bukva);
    if (step.BigFlag == 1) {
        IfChange(step);
    }
}

constexpr std::uint8_t convertByteByWalk(Direction direction, std::uint8_t byte) {
    CharStep step{oneChar(byte), 0};
    convertStep(direction, step);
    return step.Bukva.byte;
}

} // namespace sorviken
