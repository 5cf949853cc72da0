#include "FixConversion.h"

#include "AutomaticDirection.h"
#include "TrailingRunInDirection.h"
#include "Utf8.h"
#include "Utf8Conversion.h"

#include <charconv>
#include <cstdio>

namespace sorviken::desktop {

std::string replacementOfSelection(const FixRequest& request, std::string_view selected) {
    if (request.previous && selected == request.previous->converted) {
        return request.previous->original;
    }
    if (!request.automatic) {
        return convertUtf8(request.direction, selected);
    }
    if (!detection::anyWordMistyped(selected)) {
        return convertUtf8(Direction::Full, selected);
    }
    return detection::convertAutomatically(selected);
}

std::size_t characterCount(std::string_view utf8) {
    return countUtf8Characters(utf8);
}

bool countsOneKeyPerCharacter(std::string_view utf8) {
    struct Range {
        char32_t first, last;
    };
    // Characters that join the one before them into one that the caret
    // passes with one key.
    static constexpr Range kJoining[] = {
        {0x0300, 0x036F},   {0x0483, 0x0489},   {0x1AB0, 0x1AFF},   {0x1DC0, 0x1DFF},
        {0x200C, 0x200D},   {0x20D0, 0x20FF},   {0xFE00, 0xFE0F},   {0xFE20, 0xFE2F},
        {0x1F3FB, 0x1F3FF}, {0xE0000, 0xE007F}, {0xE0100, 0xE01EF},
    };
    const auto* p = reinterpret_cast<const std::uint8_t*>(utf8.data());
    const auto* end = p + utf8.size();
    while (p < end) {
        const Utf8Sequence sequence = readUtf8Sequence(p, end);
        if (sequence.kind == Utf8Sequence::Kind::Character) {
            for (const Range& range : kJoining) {
                if (sequence.codePoint >= range.first && sequence.codePoint <= range.last) {
                    return false;
                }
            }
        }
        p += sequence.length;
    }
    return true;
}

std::optional<ReplacementBeforeCaret> replacementBeforeCaret(const FixRequest& request,
                                                             std::string_view lineBeforeCaret) {
    if (request.previous && !request.previous->converted.empty() &&
        lineBeforeCaret.ends_with(request.previous->converted)) {
        return ReplacementBeforeCaret{characterCount(request.previous->converted),
                                      request.previous->converted, request.previous->original};
    }
    auto run = request.automatic
                   ? detection::findTrailingMistypedRun(lineBeforeCaret)
                   : detection::findTrailingRunInDirection(request.direction, lineBeforeCaret);
    if (!run || run->characterCount == 0) {
        return std::nullopt;
    }
    return ReplacementBeforeCaret{run->characterCount,
                                  std::string(lineBeforeCaret.substr(run->byteOffset)),
                                  std::move(run->replacement)};
}

void reportDoneFix(const RememberedFix& fix) {
    const std::string record = encodeRememberedFix(fix);
    std::fwrite(record.data(), 1, record.size(), stdout);
    std::fflush(stdout);
}

std::string encodeRememberedFix(const RememberedFix& fix) {
    return std::to_string(fix.original.size()) + " " + std::to_string(fix.converted.size()) + "\n" +
           fix.original + fix.converted;
}

std::optional<RememberedFix> decodeRememberedFix(std::string_view encoded) {
    const auto lineEnd = encoded.find('\n');
    const auto space = encoded.find(' ');
    if (lineEnd == std::string_view::npos || space == std::string_view::npos || space > lineEnd) {
        return std::nullopt;
    }
    std::size_t originalSize = 0;
    std::size_t convertedSize = 0;
    const char* first = encoded.data();
    if (std::from_chars(first, first + space, originalSize).ptr != first + space ||
        std::from_chars(first + space + 1, first + lineEnd, convertedSize).ptr != first + lineEnd) {
        return std::nullopt;
    }
    const std::string_view texts = encoded.substr(lineEnd + 1);
    if (originalSize > texts.size() || convertedSize != texts.size() - originalSize) {
        return std::nullopt;
    }
    return RememberedFix{std::string(texts.substr(0, originalSize)),
                         std::string(texts.substr(originalSize))};
}

} // namespace sorviken::desktop
