#pragma once

// The languages a fix converts between, from the session's own keyboard
// layouts: a user who types Ukrainian or Belarusian beside English has
// the keys of those layouts, not of the Russian one. A session with the
// Russian layout, or whose layouts cannot be read, keeps the designed pair.

#include "LanguagePair.h"
#include "LayoutChoice.h"

#include <memory>
#include <optional>

namespace sorviken::desktop {

// The pair of the session's US layout and its Ukrainian or Belarusian one,
// where it has those and no Russian one; none (the designed pair)
// otherwise.
std::shared_ptr<const detection::LanguagePair>
sessionLanguagePair(const std::optional<SessionLayouts>& session);

} // namespace sorviken::desktop
