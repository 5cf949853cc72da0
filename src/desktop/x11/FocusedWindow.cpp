#include "FocusedWindow.h"

#include <cstdint>

namespace sorviken::desktop::x11 {

namespace {

// WM_CLASS, when the window has one: two strings, each ended by a NUL.
// The whole property is asked for: a name cut short would match no listed
// class, and a terminal would get Ctrl+C. Any type is taken: the ICCCM
// asks for STRING, but a name set as UTF8_STRING names the program all the
// same.
std::optional<FocusedWindow> readClass(XConnection& connection, xcb_window_t window) {
    constexpr std::uint32_t kWholeProperty = UINT32_MAX / 4; // in 32-bit units
    auto reply = takeReply(
        xcb_get_property_reply(connection.get(),
                               xcb_get_property(connection.get(), 0, window, XCB_ATOM_WM_CLASS,
                                                XCB_GET_PROPERTY_TYPE_ANY, 0, kWholeProperty),
                               nullptr));
    if (!reply || reply->type == XCB_ATOM_NONE || reply->format != 8) {
        return std::nullopt;
    }
    const std::string value(static_cast<const char*>(xcb_get_property_value(reply.get())),
                            static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
    FocusedWindow found;
    found.window = window;
    const auto end = value.find('\0');
    found.instanceName = value.substr(0, end);
    if (end != std::string::npos) {
        found.className = value.substr(end + 1);
        found.className = found.className.substr(0, found.className.find('\0'));
    }
    return found;
}

xcb_window_t activeWindow(XConnection& connection) {
    auto reply = takeReply(xcb_get_property_reply(
        connection.get(),
        xcb_get_property(connection.get(), 0, connection.root(),
                         connection.atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 0, 1),
        nullptr));
    if (!reply || xcb_get_property_value_length(reply.get()) != 4) {
        return XCB_NONE;
    }
    return *static_cast<xcb_window_t*>(xcb_get_property_value(reply.get()));
}

} // namespace

std::optional<FocusedWindow> findFocusedWindow(XConnection& connection) {
    auto focus = takeReply(xcb_get_input_focus_reply(
        connection.get(), xcb_get_input_focus(connection.get()), nullptr));
    xcb_window_t window = focus ? focus->focus : XCB_NONE;
    if (window == XCB_NONE || window == XCB_INPUT_FOCUS_POINTER_ROOT ||
        window == connection.root()) {
        window = activeWindow(connection);
    }
    if (window == XCB_NONE || window == connection.root()) {
        return std::nullopt;
    }
    // The focus may sit on a child of the program's window: walk up to the
    // window that carries WM_CLASS.
    const xcb_window_t focused = window;
    while (window != XCB_NONE && window != connection.root()) {
        if (auto found = readClass(connection, window)) {
            return found;
        }
        auto tree = takeReply(xcb_query_tree_reply(
            connection.get(), xcb_query_tree(connection.get(), window), nullptr));
        if (!tree) {
            break;
        }
        window = tree->parent;
    }
    // A window without a class: a program, but none we know by name.
    return FocusedWindow{focused, {}, {}};
}

} // namespace sorviken::desktop::x11
