/*
 * Judges from the texts alone whether a copy came from a real selection; nothing here touches the
 * clipboard.
 */
#include "CopiedSelection.h"

namespace sorviken::desktop {

namespace {

bool endsWithLineBreak(std::string_view text) {
    return !text.empty() && (text.back() == '\n' || text.back() == '\r');
}

} // namespace

bool copyIsSelection(const std::optional<std::string>& copied,
                     const std::optional<std::string>& primaryBefore, bool copiesWithoutSelection) {
    if (!copied || copied->empty()) {
        return false;
    }
    // The copy holds a value by now, so a primary selection that is missing or empty never
    // matches.
    if (copied == primaryBefore) {
        return true;
    }
    return !copiesWithoutSelection && !endsWithLineBreak(*copied);
}

bool isLineBeforeCaret(std::string_view copied) {
    return copied.find_first_of("\n\r") == std::string_view::npos;
}

} // namespace sorviken::desktop
