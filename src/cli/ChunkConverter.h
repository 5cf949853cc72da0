#pragma once

// The conversion of one stream of input chunks, in either encoding.

#include "CommandLine.h"
#include "Direction.h"
#include "Utf8Conversion.h"

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace sorviken::cli {

class ChunkConverter {
public:
    // Chunks are at most `maxChunkSize` bytes.
    ChunkConverter(Direction direction, Encoding encoding, std::size_t maxChunkSize);

    // Converts a chunk and returns the converted bytes, valid until the next
    // call. Windows-1251 is converted in place, byte for byte.
    std::string_view convert(std::span<char> chunk);

    // What is still held back at the end of the input (in UTF-8, the start
    // of a sequence that was cut short), unchanged.
    std::string_view finish();

private:
    Direction direction_;
    Encoding encoding_;
    Utf8Converter utf8_;
    std::vector<char> output_;
};

} // namespace sorviken::cli
