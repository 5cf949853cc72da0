#pragma once

// The session's layouts as a test sets them: what read() gives, whether
// activate() is refused, and every layout activated.

#include "KeyboardLayouts.h"

#include <vector>

namespace sorviken::desktop {

class FakeKeyboardLayouts : public KeyboardLayouts {
public:
    FakeKeyboardLayouts(std::vector<SessionLayout> layouts, std::size_t active)
        : session_(SessionLayouts{std::move(layouts), active}) {}
    // A session whose layouts cannot be read.
    FakeKeyboardLayouts() = default;

    std::optional<SessionLayouts> read() override { return session_; }
    bool activate(std::size_t index) override {
        activated.push_back(index);
        if (refuses || !session_) {
            return false;
        }
        session_->active = index;
        return true;
    }
    std::size_t active() const { return session_ ? session_->active : std::size_t(-1); }

    bool refuses = false;
    std::vector<std::size_t> activated;

private:
    std::optional<SessionLayouts> session_;
};

} // namespace sorviken::desktop
