/*
 * Counts character breaks by walking an ICU iterator over the UTF-8 bytes, and falls back to
 * characterCount when ICU reports a failure.
 */
#include "CaretSteps.h"

#include "FixConversion.h"

#include <unicode/ubrk.h>
#include <unicode/utext.h>

#include <memory>

namespace sorviken::desktop {

// ICU's character breaks, which Chromium and LibreOffice move their caret
// by.
std::size_t caretSteps(std::string_view utf8) {
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UText, decltype(&utext_close)> text(
        utext_openUTF8(nullptr, utf8.data(), static_cast<std::int64_t>(utf8.size()), &status),
        &utext_close);
    const std::unique_ptr<UBreakIterator, decltype(&ubrk_close)> breaks(
        ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status), &ubrk_close);
    // One check covers both opens, since an ICU call does nothing once status holds a failure.
    if (U_FAILURE(status)) {
        return characterCount(utf8);
    }
    ubrk_setUText(breaks.get(), text.get(), &status);
    if (U_FAILURE(status)) {
        return characterCount(utf8);
    }
    std::size_t steps = 0;
    ubrk_first(breaks.get());
    // Each boundary after the start ends one step: "ab" stops at 1 and 2, giving 2, and empty text
    // gives 0.
    while (ubrk_next(breaks.get()) != UBRK_DONE) {
        ++steps;
    }
    return steps;
}

} // namespace sorviken::desktop
