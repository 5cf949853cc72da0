#include "SessionBus.h"

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace sorviken::desktop {

namespace {

constexpr char kAddressVariable[] = "DBUS_SESSION_BUS_ADDRESS";

// The bus that a systemd user session (dbus-user-session) keeps at a fixed
// place, which libdbus would have found by itself; empty when there is none.
std::string userBusAddress() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || runtime[0] != '/') {
        return {};
    }
    const std::string path = std::string(runtime) + "/bus";
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0 || !S_ISSOCK(status.st_mode) ||
        status.st_uid != geteuid()) {
        return {};
    }
    return "unix:path=" + path;
}

} // namespace

void neverStartASessionBus() {
    if (const char* address = std::getenv(kAddressVariable); address != nullptr && *address) {
        return;
    }
    const std::string userBus = userBusAddress();
    // "disabled:" makes every D-Bus client fail at once instead of
    // autolaunching, and the children of this program inherit it.
    setenv(kAddressVariable, userBus.empty() ? "disabled:" : userBus.c_str(), 1);
}

} // namespace sorviken::desktop
