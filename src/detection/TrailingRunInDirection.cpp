#include "TrailingRunInDirection.h"

#include "Utf8.h"
#include "Utf8Conversion.h"

namespace sorviken::detection {

namespace {

bool isSpace(char byte) {
    return byte == ' ' || byte == '\t';
}

// A word of another script, or one letter that stays (a Cyrillic word
// under ENG -> RUS), was not typed on the wrong layout.
bool directionChangesWord(Direction direction, std::string_view word) {
    bool anyLetter = false;
    const auto* p = reinterpret_cast<const std::uint8_t*>(word.data());
    const auto* end = p + word.size();
    while (p < end) {
        const Utf8Sequence sequence = readUtf8Sequence(p, end);
        const char32_t c = sequence.codePoint;
        const bool latin = (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
        const bool cyrillic = c >= 0x0400 && c <= 0x04FF;
        if (sequence.kind != Utf8Sequence::Kind::Character || (c >= 0x80 && !cyrillic)) {
            return false;
        }
        if (latin || cyrillic) {
            anyLetter = true;
            const std::string_view character(reinterpret_cast<const char*>(p), sequence.length);
            if (convertUtf8(direction, character) == character) {
                return false;
            }
        }
        p += sequence.length;
    }
    return anyLetter;
}

std::size_t endOfWordBefore(std::string_view line, std::size_t position) {
    while (position > 0 && isSpace(line[position - 1])) {
        --position;
    }
    return position;
}

} // namespace

std::optional<TrailingRun> findTrailingRunInDirection(Direction direction, std::string_view line) {
    std::size_t runStart = line.size();
    for (std::size_t end = endOfWordBefore(line, line.size()); end > 0;) {
        std::size_t wordStart = end;
        while (wordStart > 0 && !isSpace(line[wordStart - 1])) {
            --wordStart;
        }
        if (!directionChangesWord(direction, line.substr(wordStart, end - wordStart))) {
            break;
        }
        runStart = wordStart;
        end = endOfWordBefore(line, wordStart);
    }
    if (runStart == line.size()) {
        return std::nullopt;
    }
    const std::string_view run = line.substr(runStart);
    return TrailingRun{runStart, countUtf8Characters(line.substr(0, runStart)),
                       countUtf8Characters(run), convertUtf8(direction, run)};
}

} // namespace sorviken::detection
