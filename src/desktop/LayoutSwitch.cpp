#include "LayoutSwitch.h"

namespace sorviken::desktop {

namespace {

// Whether `done` gave back what `previous` replaced, where it was made.
bool undoes(const RememberedFix& done, const std::optional<RememberedFix>& previous) {
    return previous && done.place == previous->place && done.original == previous->converted &&
           done.converted == previous->original;
}

} // namespace

void switchLayoutAfterFix(KeyboardLayouts& layouts, const std::optional<RememberedFix>& previous,
                          RememberedFix& done) {
    if (done.original == done.converted) {
        return;
    }
    const auto session = layouts.read();
    if (!session || session->active >= session->layouts.size()) {
        return;
    }
    // A second press puts back the layout of before the fix it undoes; where
    // that is not known, or the session's layouts changed since, the text
    // decides as after any fix.
    std::optional<std::size_t> wanted = undoes(done, previous) && previous->layoutBefore
                                            ? layoutToRestore(*session, *previous->layoutBefore)
                                            : std::nullopt;
    if (!wanted) {
        wanted = layoutAfterFix(*session, done.original, done.converted);
    }
    done.layoutBefore =
        RememberedLayout{session->active, layoutName(session->layouts[session->active])};
    if (wanted && *wanted != session->active) {
        layouts.activate(*wanted);
    }
}

} // namespace sorviken::desktop
