#pragma once

// The implementations of the conversion, by name: each vector kernel set,
// and the portable code, which runs everywhere. The fastest one this
// processor supports converts unless a caller asks for another (the tests
// and benchmarks run each one in turn).

#include "Kernel.h"

#include <span>

namespace sorviken {

struct Implementation {
    const char* name;
    // What it needs of the processor, as people name it.
    const char* needs;
    // Whether this processor and system can run it.
    bool (*supported)();
    // Null for the portable code, which needs no kernel.
    Utf8Kernel utf8;
    Windows1251Kernel windows1251;
};

// Fastest first; the portable code last.
std::span<const Implementation> implementations();

// The first of them that this processor supports.
const Implementation& fastestImplementation();

const Implementation& portableImplementation();

} // namespace sorviken
