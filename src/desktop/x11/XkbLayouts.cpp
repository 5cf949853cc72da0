#include "XkbLayouts.h"

#include "XConnection.h"

#define explicit explicit_ // xkb.h names a member "explicit"
#include <xcb/xkb.h>
#undef explicit

#include <bit>
#include <string_view>
#include <vector>

namespace sorviken::desktop::x11 {

namespace {

// The texts of a list of NUL-ended strings, as X properties hold them.
std::vector<std::string> nulSeparated(std::string_view data) {
    std::vector<std::string> texts;
    while (!data.empty()) {
        const auto end = data.find('\0');
        texts.emplace_back(data.substr(0, end));
        data = end == std::string_view::npos ? std::string_view() : data.substr(end + 1);
    }
    return texts;
}

std::vector<std::string> commaSeparated(std::string_view list) {
    std::vector<std::string> items;
    for (;;) {
        const auto comma = list.find(',');
        items.emplace_back(list.substr(0, comma));
        if (comma == std::string_view::npos) {
            return items;
        }
        list.remove_prefix(comma + 1);
    }
}

// The layouts as the desktop configured them, "us", "ru(phonetic)", from
// the root window's _XKB_RULES_NAMES (rules, model, layouts, variants,
// options); empty where it is not set.
std::vector<std::string> configuredCodes(xcb_connection_t* connection, xcb_window_t root) {
    constexpr std::string_view name = "_XKB_RULES_NAMES";
    const auto atom = takeReply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, name.size(), name.data()), nullptr));
    if (!atom || atom->atom == XCB_NONE) {
        return {};
    }
    const auto property = takeReply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, atom->atom, XCB_ATOM_STRING, 0, 1024),
        nullptr));
    if (!property || property->format != 8) {
        return {};
    }
    const auto fields = nulSeparated(
        std::string_view(static_cast<const char*>(xcb_get_property_value(property.get())),
                         std::size_t(xcb_get_property_value_length(property.get()))));
    if (fields.size() < 3 || fields[2].empty()) {
        return {};
    }
    std::vector<std::string> codes = commaSeparated(fields[2]);
    const std::vector<std::string> variants =
        fields.size() > 3 ? commaSeparated(fields[3]) : std::vector<std::string>();
    for (std::size_t i = 0; i < codes.size() && i < variants.size(); ++i) {
        if (!variants[i].empty()) {
            codes[i] += "(" + variants[i] + ")";
        }
    }
    return codes;
}

// The keymap's group names, one for each group it has.
std::optional<std::vector<std::string>> groupNames(xcb_connection_t* connection) {
    const auto names = takeReply(xcb_xkb_get_names_reply(
        connection,
        xcb_xkb_get_names(connection, XCB_XKB_ID_USE_CORE_KBD, XCB_XKB_NAME_DETAIL_GROUP_NAMES),
        nullptr));
    if (!names) {
        return std::nullopt;
    }
    xcb_xkb_get_names_value_list_t values{};
    xcb_xkb_get_names_value_list_unpack(xcb_xkb_get_names_value_list(names.get()), names->nTypes,
                                        names->indicators, names->virtualMods, names->groupNames,
                                        names->nKeys, names->nKeyAliases, names->nRadioGroups,
                                        names->which, &values);
    const int count = std::popcount(unsigned(names->groupNames));
    std::vector<xcb_get_atom_name_cookie_t> cookies;
    for (int i = 0; i < count; ++i) {
        cookies.push_back(xcb_get_atom_name(connection, values.groups[i]));
    }
    std::vector<std::string> texts;
    for (const auto cookie : cookies) {
        const auto name = takeReply(xcb_get_atom_name_reply(connection, cookie, nullptr));
        texts.emplace_back(name
                               ? std::string(xcb_get_atom_name_name(name.get()),
                                             std::size_t(xcb_get_atom_name_name_length(name.get())))
                               : std::string());
    }
    return texts;
}

} // namespace

namespace {

// A connection to $DISPLAY with the XKB extension taken into use; none
// where the server cannot be reached or has no XKB.
struct XkbConnection {
    XkbConnection() : connection(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(connection) != 0) {
            return;
        }
        const xcb_query_extension_reply_t* extension =
            xcb_get_extension_data(connection, &xcb_xkb_id);
        if (extension == nullptr || extension->present == 0) {
            return;
        }
        const auto use = takeReply(xcb_xkb_use_extension_reply(
            connection,
            xcb_xkb_use_extension(connection, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION),
            nullptr));
        usable = use && use->supported != 0;
    }
    ~XkbConnection() { xcb_disconnect(connection); }
    XkbConnection(const XkbConnection&) = delete;
    XkbConnection& operator=(const XkbConnection&) = delete;

    xcb_connection_t* connection;
    bool usable = false;
};

} // namespace

std::optional<SessionLayouts> XkbLayouts::read() {
    const XkbConnection x;
    if (!x.usable) {
        return std::nullopt;
    }
    const auto state = takeReply(xcb_xkb_get_state_reply(
        x.connection, xcb_xkb_get_state(x.connection, XCB_XKB_ID_USE_CORE_KBD), nullptr));
    const auto names = groupNames(x.connection);
    if (!state || !names || names->empty()) {
        return std::nullopt;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x.connection)).data->root;
    // The configured names only where they match the keymap group for group.
    std::vector<std::string> codes = configuredCodes(x.connection, root);
    if (codes.size() != names->size()) {
        codes.clear();
    }
    SessionLayouts session;
    for (std::size_t i = 0; i < names->size(); ++i) {
        session.layouts.push_back({codes.empty() ? std::string() : codes[i], (*names)[i]});
    }
    session.active = state->lockedGroup;
    return session;
}

bool XkbLayouts::activate(std::size_t index) {
    const XkbConnection x;
    if (!x.usable || index > XCB_XKB_GROUP_4) {
        return false;
    }
    const xcb_void_cookie_t cookie = xcb_xkb_latch_lock_state_checked(
        x.connection, XCB_XKB_ID_USE_CORE_KBD, 0, 0, 1, std::uint8_t(index), 0, 0, 0);
    const ReplyPointer<xcb_generic_error_t> error(xcb_request_check(x.connection, cookie),
                                                  &std::free);
    return error == nullptr;
}

} // namespace sorviken::desktop::x11
