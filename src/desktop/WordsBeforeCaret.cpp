#include "WordsBeforeCaret.h"

#include "CopiedSelection.h"

namespace sorviken::desktop {

bool triesWordsBeforeCaret(const ProgramKeys& keys, bool copiedSomething) {
    return !keys.cuts && !keys.cutBeforePaste &&
           (!copiedSomething || !keys.copiesLineWithoutSelection);
}

CaretKeys caretBackOver(std::string_view selectedBeforeCaret) {
    const std::size_t length = characterCount(selectedBeforeCaret);
    if (length == 0) {
        return {0, false};
    }
    // The far end stops one character short, and Right collapses that last
    // character's selection onto the caret: a selection walked back to
    // nothing leaves some programs (Firefox) dropping the next keys typed.
    // Right lands on the caret both where it goes to a selection's end and
    // where it steps one character on from the far end.
    if (countsOneKeyPerCharacter(selectedBeforeCaret) && length <= kLongestLineToStepOver) {
        return {static_cast<int>(length) - 1, true};
    }
    return {0, true};
}

WordsBeforeCaretPlan planWordsBeforeCaret(const FixRequest& request,
                                          const std::optional<std::string>& copiedLine) {
    static const std::string noWords = kNoWordsBeforeCaret;
    // A copy with a line break is no selection of Shift+Home's: the editor
    // copied its whole line, the caret at its start, where Shift+Home
    // selected nothing and the caret did not move.
    if (copiedLine && !isLineBeforeCaret(*copiedLine)) {
        return {std::nullopt, {}, noWords};
    }
    if (!copiedLine || copiedLine->empty()) {
        // A copy of nothing may still have left an empty selection behind.
        return {std::nullopt, {0, copiedLine.has_value()}, noWords};
    }
    const std::string& line = *copiedLine;
    const std::size_t lineLength = characterCount(line);
    if (lineLength > kLongestLineToStepOver) {
        return {std::nullopt, caretBackOver(line),
                "the line before the caret is too long to select word by word"};
    }
    auto found = replacementBeforeCaret(request, line);
    // The selection's far end is moved key by key, one per character the
    // program counts; a character that it counts with its neighbour (a
    // combining mark) would move it too far.
    if (!found || found->characterCount > lineLength ||
        !countsOneKeyPerCharacter(
            std::string_view(line).substr(0, line.size() - found->original.size()))) {
        return {std::nullopt, caretBackOver(line),
                found ? "the words before the caret cannot be selected one key a character"
                      : "the words before the caret look typed as meant"};
    }
    const int rest = static_cast<int>(lineLength - found->characterCount);
    return {std::move(found), {rest, false}, {}};
}

} // namespace sorviken::desktop
