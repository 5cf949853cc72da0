/*
 * Decides what text a fix puts in place of a selection or of the words before the caret, and
 * carries the last fix from one process to the next. Both replacement functions first check
 * whether the text is what the previous fix wrote, and then give the original back; otherwise they
 * convert by the request's direction or word by word. requestIn should narrow the request to the
 * current place before that check counts. The record written by encodeRememberedFix must stay in
 * step with decodeRememberedFix, which returns nothing for a malformed one.
 */
#include "FixConversion.h"

#include "ApplicationIdentity.h"
#include "AutomaticDirection.h"
#include "CaretSteps.h"
#include "TrailingRunInDirection.h"
#include "UserList.h"
#include "UserPaths.h"
#include "Utf8.h"
#include "Utf8Conversion.h"

#include <charconv>
#include <cstdio>

namespace sorviken::desktop {

namespace {

// The user's words, read anew for each fix, so that an edited list counts
// from the next fix on; a list refused is said once.
detection::UserWords userWords() {
    std::vector<std::string> warnings;
    detection::UserWords words =
        detection::readUserWords(configHome(processEnvironment) / kApplicationId, warnings);
    for (const std::string& warning : warnings) {
        warnOnce(warning);
    }
    return words;
}

// If the request has a pair, the reference leads into the request, which must then outlive it.
const detection::LanguagePair& languagePairOf(const FixRequest& request) {
    return request.pair ? *request.pair : detection::LanguagePair::designed();
}

} // namespace

std::string replacementOfSelection(const FixRequest& request, std::string_view selected) {
    // Comes before the choice of direction, so a second press undoes a fix made with a fixed
    // direction as well: if ghbdtn became привет, a selected привет gives ghbdtn back.
    if (request.previous && selected == request.previous->converted) {
        return request.previous->original;
    }
    const detection::LanguagePair& pair = languagePairOf(request);
    if (!request.automatic) {
        return pair.convertText(request.direction, selected);
    }
    const detection::UserWords words = userWords();
    // The user selected this text on purpose, so if no word in it looks mistyped, the whole is
    // converted instead of being left as it is.
    if (!detection::anyWordMistyped(selected, &words, pair)) {
        return pair.convertText(Direction::Full, selected);
    }
    return detection::convertAutomatically(selected, &words, pair);
}

std::size_t characterCount(std::string_view utf8) {
    return countUtf8Characters(utf8);
}

bool countsOneKeyPerCharacter(std::string_view utf8) {
    return caretSteps(utf8) == characterCount(utf8);
}

namespace {

// Whether the line before the caret ends with the text that the last fix
// wrote, as it left it: on the line it left, where that is known, else at
// the start of a word (a byte suffix of a longer word is no such text).
bool endsWithLastFix(const RememberedFix& fix, std::string_view line) {
    // Every line ends with an empty string, so an empty conversion has to be ruled out first.
    if (fix.converted.empty() || !line.ends_with(fix.converted)) {
        return false;
    }
    const std::string_view before = line.substr(0, line.size() - fix.converted.size());
    if (fix.lineBefore) {
        return before == *fix.lineBefore;
    }
    // With hello as the last conversion, "say hello" matches, as a space precedes it, but
    // "Othello" does not.
    return before.empty() || before.back() == ' ' || before.back() == '\t';
}

} // namespace

FixRequest requestIn(const FixRequest& request, std::string_view place) {
    FixRequest inPlace = request;
    // An empty place means unknown and matches nothing, not even another empty one. Without
    // `previous` the fix converts afresh instead of undoing.
    if (inPlace.previous && (inPlace.previous->place.empty() || inPlace.previous->place != place)) {
        inPlace.previous.reset();
    }
    return inPlace;
}

std::optional<ReplacementBeforeCaret> replacementBeforeCaret(const FixRequest& request,
                                                             std::string_view lineBeforeCaret) {
    if (request.previous && endsWithLastFix(*request.previous, lineBeforeCaret)) {
        return ReplacementBeforeCaret{characterCount(request.previous->converted),
                                      request.previous->converted, request.previous->original};
    }
    // The user's lists are read only for the automatic choice, the one that uses them.
    const detection::UserWords words = request.automatic ? userWords() : detection::UserWords{};
    const detection::LanguagePair& pair = languagePairOf(request);
    auto run = request.automatic ? detection::findTrailingMistypedRun(lineBeforeCaret, &words, pair)
                                 : detection::findTrailingRunInDirection(request.direction,
                                                                         lineBeforeCaret, pair);
    if (!run || run->characterCount == 0) {
        return std::nullopt;
    }
    // The count is in characters but the offset is in bytes. For a run ghbdtn in "say ghbdtn" they
    // are 6 and 4, and the text from byte 4 up to the caret is what gets replaced.
    return ReplacementBeforeCaret{run->characterCount,
                                  std::string(lineBeforeCaret.substr(run->byteOffset)),
                                  std::move(run->replacement)};
}

void reportDoneFix(const RememberedFix& fix) {
    const std::string record = encodeRememberedFix(fix);
    // The decoder refuses surplus bytes, so nothing else may be written to standard output. The
    // flush sends the record out before the stream can be pointed elsewhere, as detachFromCaller
    // does.
    std::fwrite(record.data(), 1, record.size(), stdout);
    std::fflush(stdout);
}

namespace {

// The layout before a fix as one text: its place in the list, a space, and
// its name.
std::string layoutText(const RememberedLayout& layout) {
    return std::to_string(layout.index) + " " + layout.name;
}

std::optional<RememberedLayout> layoutOfText(std::string_view text) {
    const auto space = text.find(' ');
    RememberedLayout layout;
    // The number must reach exactly to the first space, so "1x us" is refused. Later spaces belong
    // to the name.
    if (space == 0 || space == std::string_view::npos ||
        std::from_chars(text.data(), text.data() + space, layout.index).ptr !=
            text.data() + space) {
        return std::nullopt;
    }
    layout.name = std::string(text.substr(space + 1));
    return layout;
}

// In order: original, converted, place, line before, layout before. The last two may be unknown.
constexpr int kRecordTexts = 5;

} // namespace

std::string encodeRememberedFix(const RememberedFix& fix) {
    // The sizes first, "-" for a text that is not known (the line before,
    // the layout before); then the texts one after another, so that any
    // byte survives in them.
    const std::optional<std::string> layout =
        fix.layoutBefore ? std::optional(layoutText(*fix.layoutBefore)) : std::nullopt;
    // "-" and "0" differ: the first is a text that is not known, the second one known to be empty.
    const auto sizeOf = [](const std::optional<std::string>& text) {
        return text ? std::to_string(text->size()) : std::string("-");
    };
    // Sizes are in bytes. ghbdtn turned into привет, with no place, an unknown line and layout 0
    // named us, gives "6 12 0 - 4", a newline, and then "ghbdtnпривет0 us".
    return std::to_string(fix.original.size()) + " " + std::to_string(fix.converted.size()) + " " +
           std::to_string(fix.place.size()) + " " + sizeOf(fix.lineBefore) + " " + sizeOf(layout) +
           "\n" + fix.original + fix.converted + fix.place +
           fix.lineBefore.value_or(std::string()) + layout.value_or(std::string());
}

std::optional<RememberedFix> decodeRememberedFix(std::string_view encoded) {
    // The first newline ends the sizes; later ones belong to the texts.
    const auto lineEnd = encoded.find('\n');
    if (lineEnd == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view sizes = encoded.substr(0, lineEnd);
    std::size_t size[kRecordTexts] = {};
    bool known[kRecordTexts] = {true, true, true, true, true};
    for (int field = 0; field < kRecordTexts; ++field) {
        const auto space = sizes.find(' ');
        const std::string_view number = sizes.substr(0, space);
        // The last size must have no space after it and the others must have one, so both a
        // missing and an extra field are refused.
        if ((space == std::string_view::npos) != (field == kRecordTexts - 1) || number.empty()) {
            return std::nullopt;
        }
        if (field >= 3 && number == "-") {
            known[field] = false;
        } else if (std::from_chars(number.data(), number.data() + number.size(), size[field]).ptr !=
                   number.data() + number.size()) {
            return std::nullopt;
        }
        sizes = space == std::string_view::npos ? std::string_view() : sizes.substr(space + 1);
    }
    std::string_view texts = encoded.substr(lineEnd + 1);
    std::size_t left = texts.size();
    for (int field = 0; field < kRecordTexts; ++field) {
        // Subtracts from what is left instead of adding the sizes up, as a sum of huge sizes could
        // wrap around. The example above starts with 22 bytes and must end at 0.
        if (size[field] > left) {
            return std::nullopt;
        }
        left -= size[field];
    }
    if (left != 0) {
        return std::nullopt;
    }
    // Cuts the next text off the front, so the calls below must keep the order in which the
    // encoder wrote.
    const auto take = [&](std::size_t count) {
        const std::string_view taken = texts.substr(0, count);
        texts.remove_prefix(count);
        return std::string(taken);
    };
    RememberedFix fix;
    fix.original = take(size[0]);
    fix.converted = take(size[1]);
    fix.place = take(size[2]);
    if (known[3]) {
        fix.lineBefore = take(size[3]);
    } else if (size[3] != 0) {
        return std::nullopt;
    }
    if (known[4]) {
        fix.layoutBefore = layoutOfText(take(size[4]));
        // A layout that is present but unreadable rejects the whole record, while an unknown one
        // is merely left empty.
        if (!fix.layoutBefore) {
            return std::nullopt;
        }
    }
    return fix;
}

} // namespace sorviken::desktop
