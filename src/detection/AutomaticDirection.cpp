#include "AutomaticDirection.h"

#include "AutomaticStream.h"
#include "CapsLockWords.h"
#include "LineJudge.h"

namespace sorviken::detection {

std::string convertAutomatically(std::string_view text, const UserWords* userWords,
                                 const LanguagePair& pair) {
    AutomaticStream stream(userWords, pair);
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    stream.convert(text, out);
    stream.finish(out);
    return out;
}

bool anyWordMistyped(std::string_view text, const UserWords* userWords, const LanguagePair& pair) {
    // A selection's few lines meet few words again: not worth the memory.
    LineJudge judge(LineJudge::Memory::ScoreEveryWord, userWords, pair);
    bool any = false;
    std::string restored;
    forEachLine(text, [&](std::string_view line) {
        if (!any) {
            // A word typed with CapsLock on is changed as a mistyped one is.
            any = pair.isDesigned() && mayHoldCapsLockWord(line) &&
                  restoreCapsLockWords(line, judge, restored);
        }
        if (!any) {
            judge.judge(line);
            any = judge.anyWordMistyped();
        }
    });
    return any;
}

std::optional<TrailingRun> findTrailingMistypedRun(std::string_view line,
                                                   const UserWords* userWords,
                                                   const LanguagePair& pair) {
    // Only the last line counts: the caret's.
    const std::size_t lineStart = line.find_last_of('\n');
    const std::size_t skipped = lineStart == std::string_view::npos ? 0 : lineStart + 1;
    LineJudge judge(LineJudge::Memory::ScoreEveryWord, userWords, pair);
    const std::string_view typed = line.substr(skipped);
    std::string restored;
    // Words typed with CapsLock on are restored for the designed pair.
    const bool capsLock = pair.isDesigned() && mayHoldCapsLockWord(typed) &&
                          restoreCapsLockWords(typed, judge, restored);
    const std::string_view judged = capsLock ? std::string_view(restored) : typed;
    judge.judge(judged);
    const auto& words = judge.words();
    // A word changes where it is converted or its case was restored; the
    // restored line's bytes stand where the typed one's do.
    const auto changes = [&](const JudgedWord& word) {
        if (word.direction != Direction::None) {
            return true;
        }
        const std::size_t from = judge.byteOffset(word.begin);
        const std::size_t to = judge.byteOffset(word.end);
        return capsLock && judged.substr(from, to - from) != typed.substr(from, to - from);
    };
    if (words.empty() || !changes(words.back())) {
        return std::nullopt;
    }
    std::size_t first = words.size() - 1;
    while (first > 0 && changes(words[first - 1])) {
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
