#pragma once

// How a program named in a list is recognised by its window's WM_CLASS:
// by either of its two names, the instance name (usually the command's
// name, "xterm") or the class name ("XTerm"), whole and ignoring case.

#include <string_view>

namespace sorviken::desktop {

bool namesWindow(std::string_view listedName, std::string_view instanceName,
                 std::string_view className);

} // namespace sorviken::desktop
