#pragma once

// Conversion of raw Windows-1251 text, byte for byte through the byte table.

#include "Direction.h"
#include "Implementations.h"

#include <span>

namespace sorviken {

void convertWindows1251(Direction direction, std::span<char> text,
                        const Implementation& implementation = implementationInUse());

} // namespace sorviken
