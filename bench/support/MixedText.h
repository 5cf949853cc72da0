#pragma once

// The text every benchmark converts: lines of Russian, of English, of either
// typed on the wrong layout, mixed lines, numbers and punctuation, now and
// then an empty line. Every character has a Windows-1251 byte, so that
// iconv can take it too. The same size and shape give the same text.

#include <cstddef>
#include <ostream>
#include <string>

namespace sorviken::bench {

struct TextShape {
    std::size_t shortestLine = 10; // bytes, for a line that is not empty
    std::size_t longestLine = 200;
    // A line of longLine bytes after every longLineEvery bytes; 0 for none.
    std::size_t longLineEvery = 0;
    std::size_t longLine = 1 << 20;
};

// Writes about `bytes` bytes (whole lines, so a little more) in pieces, so
// that a large text never sits in memory; returns the bytes written.
std::size_t writeMixedText(std::size_t bytes, std::ostream& out, const TextShape& shape = {});

std::string mixedText(std::size_t bytes, const TextShape& shape = {});

} // namespace sorviken::bench
