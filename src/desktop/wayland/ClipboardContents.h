#pragma once

// What a selection offers, as its owner handed it over: each MIME type in
// the owner's order with its bytes, exactly. Enough to offer it again
// unchanged.

#include <string>
#include <vector>

namespace sorviken::desktop::wayland {

struct ClipboardFormat {
    std::string mimeType;
    std::string bytes;
};

struct ClipboardContents {
    bool owned = false; // false: the selection was empty
    std::vector<ClipboardFormat> formats;

    const ClipboardFormat* find(const std::string& mimeType) const {
        for (const auto& format : formats) {
            if (format.mimeType == mimeType) {
                return &format;
            }
        }
        return nullptr;
    }
};

// A text on offer, in the MIME types programs ask for.
ClipboardContents textContents(const std::string& utf8);

} // namespace sorviken::desktop::wayland
