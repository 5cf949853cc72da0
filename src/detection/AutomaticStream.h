#pragma once

// The automatic direction over a stream of chunks of any size, in constant
// memory: text is held back until its line is complete, and a line longer
// than kLongestSegment is judged in pieces cut at white space, so where the
// chunks are cut never changes the output. A line whose words were all met
// before is judged by the quick judge from its bytes, any other by the
// full one, which remembers its words for the lines after it. Of the lines
// that a chunk holds whole, each is cut before the one before it is
// judged, so that the words remembered that it asks for have come in from
// memory when it is judged in turn. The quick judge and the restoring of
// words typed with CapsLock on read the designed pair's keys alone: a
// stream of another pair judges every line with the full judge.

#include "LineJudge.h"
#include "QuickLineJudge.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace sorviken::detection {

class AutomaticStream {
public:
    // The most bytes judged together: a longer line is cut after its last
    // space or tab before this point, or, with none, at a character's edge.
    static constexpr std::size_t kLongestSegment = 64 * 1024;

    // `userWords`, if given, must outlive the stream; so must `pair`.
    explicit AutomaticStream(const UserWords* userWords = nullptr,
                             const LanguagePair& pair = LanguagePair::designed());

    // Converts what is complete and holds back the rest of the last line.
    void convert(std::string_view chunk, std::string& out);

    // Converts what is held back, and starts afresh.
    void finish(std::string& out);

private:
    // Judges and writes at once, after the line waiting if any.
    void judgeSegment(std::string_view segment, std::string& out);
    // Cuts a line of the chunk, then judges and writes the one before it.
    void judgeAhead(std::string_view line, std::string& out);
    void judgeWaiting(std::string& out);
    void cutLongSegment(std::string& out);

    LineJudge judge_;
    // Two, for the line waiting and the one cut after it.
    std::array<QuickLineJudge, 2> quick_;
    bool designed_; // the quick judges and CapsLock words are the designed pair's
    struct WaitingLine {
        std::string_view line;
        std::size_t judge; // of quick_
        bool cut;          // false: the full judge's
    };
    std::optional<WaitingLine> waiting_;
    std::string held_;
    // Lines with their words typed with CapsLock on restored
    // (CapsLockWords.h): one for each quick judge's line, one for a
    // segment judged at once.
    std::array<std::string, 2> restoredLines_;
    std::string restoredSegment_;
};

// Calls `each` for every line of `text` with its line break, the last one
// also without.
template <typename Each> void forEachLine(std::string_view text, Each each) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::size_t length = end == std::string_view::npos ? text.size() : end + 1;
        each(text.substr(0, length));
        text.remove_prefix(length);
    }
}

// Characters of UTF-8 text, counting each byte that is not UTF-8 as one.
std::size_t characterCountOf(std::string_view text);

} // namespace sorviken::detection
