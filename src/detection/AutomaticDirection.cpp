#include "AutomaticDirection.h"

#include "AutomaticStream.h"
#include "LineJudge.h"

namespace sorviken::detection {

std::string convertAutomatically(std::string_view text, const UserWords* userWords) {
    AutomaticStream stream(userWords);
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    stream.convert(text, out);
    stream.finish(out);
    return out;
}

bool anyWordMistyped(std::string_view text, const UserWords* userWords) {
    // A selection's few lines meet few words again: not worth the memory.
    LineJudge judge(LineJudge::Memory::ScoreEveryWord, userWords);
    bool any = false;
    forEachLine(text, [&](std::string_view line) {
        if (!any) {
            judge.judge(line);
            any = judge.anyWordMistyped();
        }
    });
    return any;
}

std::optional<TrailingRun> findTrailingMistypedRun(std::string_view line,
                                                   const UserWords* userWords) {
    // Only the last line counts: the caret's.
    const std::size_t lineStart = line.find_last_of('\n');
    const std::size_t skipped = lineStart == std::string_view::npos ? 0 : lineStart + 1;
    LineJudge judge(LineJudge::Memory::ScoreEveryWord, userWords);
    judge.judge(line.substr(skipped));
    const auto& words = judge.words();
    if (words.empty() || words.back().direction == Direction::None) {
        return std::nullopt;
    }
    std::size_t first = words.size() - 1;
    while (first > 0 && words[first - 1].direction != Direction::None) {
        --first;
    }
    TrailingRun run;
    run.characterOffset = words[first].begin;
    run.byteOffset = skipped + judge.byteOffset(run.characterOffset);
    run.characterCount = judge.characterCount() - run.characterOffset;
    judge.writeConverted(run.replacement, run.characterOffset);
    if (skipped > 0) {
        // Characters of the lines before, for a caller that counts from the
        // start of what it passed.
        run.characterOffset += characterCountOf(line.substr(0, skipped));
    }
    return run;
}

} // namespace sorviken::detection
