#include "ClipboardContents.h"

namespace sorviken::desktop::wayland {

ClipboardContents textContents(const std::string& utf8) {
    ClipboardContents contents;
    contents.owned = true;
    // The Wayland names first; UTF8_STRING and TEXT for programs under
    // XWayland, whose clipboard the compositor bridges by these names.
    for (const char* mimeType : {"text/plain;charset=utf-8", "text/plain", "UTF8_STRING", "TEXT"}) {
        contents.formats.push_back({mimeType, utf8});
    }
    return contents;
}

} // namespace sorviken::desktop::wayland
