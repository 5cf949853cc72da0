#pragma once

// The implementations of the conversion, by name: each vector kernel set,
// and the portable code, which runs everywhere. Unless a caller asks for
// another (the tests and benchmarks run each one in turn), the one in use
// converts: the fastest one this processor supports, or the one that the
// environment variable SORVIKEN_IMPLEMENTATION names, for bug reports and
// benchmarks.

#include "Kernel.h"

#include <span>
#include <string>
#include <string_view>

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

inline constexpr const char* kImplementationVariable = "SORVIKEN_IMPLEMENTATION";

struct ImplementationChoice {
    const Implementation* implementation;
    // Why the one asked for is not the one chosen; empty where it is.
    std::string complaint;
};

// Chooses among `candidates` (fastest first, the portable code last): the
// one named `requested` where this processor supports it, the fastest
// supported one where nothing is requested (null or empty), and the
// fastest supported one with a complaint where the name is unknown or the
// processor cannot run it, so that a wrong name never ends in an illegal
// instruction.
ImplementationChoice chooseImplementation(std::span<const Implementation> candidates,
                                          const char* requested);

// The implementation in use, chosen once from SORVIKEN_IMPLEMENTATION; a
// complaint goes to standard error once, at the first call.
const Implementation& implementationInUse();

} // namespace sorviken
