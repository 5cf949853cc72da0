#pragma once

#include "OneChar.h"

#include <cstdint>

namespace sorviken {

// The key table holds small letters only, so a capital is folded to its small
// letter before the lookup and the result is raised again afterwards. A
// capital and its small letter are always 0x20 apart in Windows-1251; Ё (0xA8)
// and ё (0xB8) lie outside the four ranges and are never folded or raised.
constexpr bool isLatinCapital(std::uint8_t c) {
    return c >= 0x41 && c <= 0x5A;
}
constexpr bool isLatinSmall(std::uint8_t c) {
    return c >= 0x61 && c <= 0x7A;
}
constexpr bool isCyrillicCapital(std::uint8_t c) {
    return c >= 0xC0 && c <= 0xDF;
}
constexpr bool isCyrillicSmall(std::uint8_t c) {
    return c >= 0xE0;
}

inline constexpr std::uint8_t kCaseDistance = 0x20;

// One character on its way through the pass: the character itself and the
// flag that says it was folded and still owes the raise.
struct CharStep {
    OneChar Bukva;
    std::uint8_t BigFlag = 0;
};

// Folds a Latin or Cyrillic capital to its small letter and sets BigFlag;
// leaves anything else, and BigFlag, as it is.
constexpr void BigBukva(CharStep& step) {
    const std::uint8_t c = step.Bukva.byte;
    if (!isLatinCapital(c) && !isCyrillicCapital(c)) {
        return;
    }
    step.BigFlag = 1;
    step.Bukva = oneChar(static_cast<std::uint8_t>(c + kCaseDistance));
}

// Raises a small letter of either alphabet to its capital, so the case of the
// output follows the case of the input across alphabets; always clears
// BigFlag, also when the character is no letter and stays as it is.
constexpr void IfChange(CharStep& step) {
    std::uint8_t c = step.Bukva.byte;
    if (isLatinSmall(c) || isCyrillicSmall(c)) {
        c = static_cast<std::uint8_t>(c - kCaseDistance);
    }
    step.BigFlag = 0;
    step.Bukva = oneChar(c);
}

// The character being converted and the fold flag, kept between the steps
// of the window's handlers. The window clears BigFlag when it is activated.
extern OneChar Bukva;
extern std::uint8_t BigFlag;

// The same two operations on the module-level Bukva and BigFlag.
void BigBukva();
void IfChange();

} // namespace sorviken
