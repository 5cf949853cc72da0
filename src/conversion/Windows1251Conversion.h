#pragma once

// Conversion of raw Windows-1251 text, byte for byte through the byte table.

#include "Direction.h"
#include "VectorPath.h"

#include <span>

namespace sorviken {

void convertWindows1251(Direction direction, std::span<char> text,
                        CodePath path = CodePath::Fastest);

} // namespace sorviken
