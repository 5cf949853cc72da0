// Writes the benchmarks' mixed text to standard output, for the benchmarks
// that are scripts:
//
//   bench_mixed_text BYTES [LONGEST-LINE]
//
// LONGEST-LINE (200 unless given) is the longest line in bytes; lines run
// from 10 bytes up to it, and now and then a line is empty.

#include "MixedText.h"

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s BYTES [LONGEST-LINE]\n", argv[0]);
        return 2;
    }
    sorviken::bench::TextShape shape;
    if (argc == 3) {
        shape.longestLine = std::stoul(argv[2]);
    }
    sorviken::bench::writeMixedText(std::stoul(argv[1]), std::cout, shape);
    return std::cout.flush() ? 0 : 1;
}
