#pragma once

// The conversion of one stream of input chunks, in either encoding, in one
// direction of the core, in the automatic one, or by a layout pair.

#include "AutomaticStream.h"
#include "CommandLine.h"
#include "Direction.h"
#include "LayoutConversion.h"
#include "UserWords.h"
#include "Utf8Conversion.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace sorviken::cli {

class ChunkConverter {
public:
    // Chunks are at most `maxChunkSize` bytes.
    ChunkConverter(const FilterOptions& options, std::size_t maxChunkSize);

    // Converts a chunk and returns the converted bytes, valid until the next
    // call. Windows-1251 in one direction is converted in place, byte for
    // byte. The automatic direction returns whole lines only (or pieces of
    // a very long one) and holds back the rest.
    std::string_view convert(std::span<char> chunk);

    // What is still held back at the end of the input: in UTF-8 in one
    // direction, the start of a sequence that was cut short, unchanged; in
    // the automatic direction, the last line, converted.
    std::string_view finish();

private:
    std::string_view convertAutomatically(std::string_view chunk, bool last);

    Direction direction_;
    Encoding encoding_;
    Utf8Converter utf8_;
    std::unique_ptr<char[]> output_;

    // A layout pair's tables, and its stream over them.
    std::unique_ptr<LayoutTables> layoutTables_;
    std::optional<LayoutUtf8Converter> layoutUtf8_;

    // The automatic direction's stream, and its text in UTF-8 for
    // Windows-1251 input.
    // The user's words, where the stream asks for them, in a place of
    // their own that the stream points to.
    std::unique_ptr<const detection::UserWords> userWords_;
    // The languages of a layout pair's automatic direction, which the
    // stream points to; none for the designed pair.
    std::unique_ptr<const detection::LanguagePair> languagePair_;
    std::optional<detection::AutomaticStream> automatic_;
    std::string automaticOutput_;
    std::string decoded_;
    std::string judged_;
};

} // namespace sorviken::cli
