#pragma once

#include "LineStore.h"

namespace sorviken {

// The conversion pass: converts every line of the store in place, in the
// direction its controls choose. The number of lines is taken once, before
// the first line, so lines that vanish while it runs (the change handler may
// empty the store) read as empty and their replacement does nothing.
void perevod(LineStore& store);

} // namespace sorviken
