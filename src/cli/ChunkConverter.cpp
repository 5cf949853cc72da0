#include "ChunkConverter.h"

#include "Windows1251Conversion.h"

namespace sorviken::cli {

ChunkConverter::ChunkConverter(Direction direction, Encoding encoding, std::size_t maxChunkSize)
    : direction_(direction), encoding_(encoding), utf8_(direction) {
    if (encoding_ == Encoding::Utf8) {
        output_.resize(Utf8Converter::outputCapacity(maxChunkSize));
    }
}

std::string_view ChunkConverter::convert(std::span<char> chunk) {
    if (encoding_ == Encoding::Windows1251) {
        convertWindows1251(direction_, chunk);
        return {chunk.data(), chunk.size()};
    }
    const std::size_t written = utf8_.convert({chunk.data(), chunk.size()}, output_.data());
    return {output_.data(), written};
}

std::string_view ChunkConverter::finish() {
    if (encoding_ == Encoding::Windows1251) {
        return {};
    }
    const std::size_t written = utf8_.finish(output_.data());
    return {output_.data(), written};
}

} // namespace sorviken::cli
