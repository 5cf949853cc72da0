/*
 * Matches a listed program name against a window's two names, as whole strings without regard to
 * case.
 */
#include "WindowClass.h"

#include <algorithm>
#include <cctype>

namespace sorviken::desktop {

namespace {

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    // Lengths must agree too, so "xterm" does not match "xterm2". The unsigned char parameters
    // matter: std::tolower is undefined for negative values other than EOF.
    return std::ranges::equal(
        a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

} // namespace

bool namesWindow(std::string_view listedName, std::string_view instanceName,
                 std::string_view className) {
    // An empty name (a window without WM_CLASS) matches nothing.
    return (!instanceName.empty() && equalIgnoringCase(listedName, instanceName)) ||
           (!className.empty() && equalIgnoringCase(listedName, className));
}

} // namespace sorviken::desktop
