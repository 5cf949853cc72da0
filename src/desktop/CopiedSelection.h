#pragma once

// Whether what the copy key put on the clipboard was the user's selection,
// whatever the window system. A new clipboard owner is no proof: many
// editors copy their whole current line when nothing is selected (KWrite,
// Kate and every editor on their component, and others beside), and Emacs
// copies the text up to its mark. Pasting such a copy would insert a
// converted line beside the untouched one. Where the fix cannot be sure,
// the copy counts as nothing selected: no paste, the clipboard as it was.

#include <optional>
#include <string>
#include <string_view>

namespace sorviken::desktop {

// `copied` is the clipboard's text after the copy key; `primaryBefore` the
// primary selection's text read before it (none where there is no primary
// selection, or it could not be read), which programs set for a real
// selection only. `copiesWithoutSelection` says that the program is known
// to copy something with nothing selected (ProgramKeys).
//
// A copy counts as the selection when it is what the primary selection
// held. Otherwise it counts only where the program is not known to copy
// without a selection, and the copy does not end with a line break: a
// whole line copied with nothing selected has the shape of the current
// line and its line break.
bool copyIsSelection(const std::optional<std::string>& copied,
                     const std::optional<std::string>& primaryBefore, bool copiesWithoutSelection);

// The fix that, with nothing selected, selects the line up to the caret
// itself (Shift+Home) and copies it: a copy with a line break in it is no
// such selection, but the whole line that an editor copies when the caret
// was already at the line's start and Shift+Home selected nothing.
bool isLineBeforeCaret(std::string_view copied);

} // namespace sorviken::desktop
