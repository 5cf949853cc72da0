#pragma once

// How every window system's fix of the selection ends, once it has run:
// what came of it is said, what it did is reported where the background
// program asked (FixRequest::reportDone), and the selections it still owns
// are kept alive.

#include "FixConversion.h"
#include "SelectionFix.h"

#include <functional>
#include <optional>

namespace sorviken::desktop {

// Returns the status to exit with. `keepAlive` keeps the fix's selections
// served after it; it returns true in the detached child that does so,
// which then ends at once with that status.
int endFix(const FixRequest& request, const FixResult& result,
           const std::optional<RememberedFix>& done, const std::function<bool()>& keepAlive);

} // namespace sorviken::desktop
