/*
 * Remembers each distinct message for the life of the process, under a lock, and passes only first
 * occurrences to say().
 */
#include "UserList.h"

#include "Messages.h"

#include <mutex>
#include <set>

namespace sorviken::desktop {

void warnOnce(const std::string& message) {
    static std::mutex mutex;
    static std::set<std::string> warned;
    const std::lock_guard lock(mutex);
    if (warned.insert(message).second) {
        say(message);
    }
}

} // namespace sorviken::desktop
