#pragma once

// A text on offer as a selection, in the formats programs ask for.

#include "SelectionContents.h"
#include "XConnection.h"

#include <string>

namespace sorviken::desktop::x11 {

SelectionContents textContents(XConnection& x, const std::string& utf8);

} // namespace sorviken::desktop::x11
