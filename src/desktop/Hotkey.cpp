#include "Hotkey.h"

#include <QKeySequence>
#include <QString>

#include <X11/keysym.h>

#include <array>
#include <utility>

namespace sorviken::desktop {

namespace {

// Qt's names for the keys that are not characters, and their X key symbols.
constexpr std::array<std::pair<int, std::uint32_t>, 38> kSpecialKeys = {{
    {Qt::Key_Escape, XK_Escape},
    {Qt::Key_Tab, XK_Tab},
    {Qt::Key_Backtab, XK_ISO_Left_Tab},
    {Qt::Key_Backspace, XK_BackSpace},
    {Qt::Key_Return, XK_Return},
    {Qt::Key_Enter, XK_KP_Enter},
    {Qt::Key_Insert, XK_Insert},
    {Qt::Key_Delete, XK_Delete},
    {Qt::Key_Pause, XK_Pause},
    {Qt::Key_Print, XK_Print},
    {Qt::Key_SysReq, XK_Sys_Req},
    {Qt::Key_Clear, XK_Clear},
    {Qt::Key_Home, XK_Home},
    {Qt::Key_End, XK_End},
    {Qt::Key_Left, XK_Left},
    {Qt::Key_Up, XK_Up},
    {Qt::Key_Right, XK_Right},
    {Qt::Key_Down, XK_Down},
    {Qt::Key_PageUp, XK_Prior},
    {Qt::Key_PageDown, XK_Next},
    {Qt::Key_CapsLock, XK_Caps_Lock},
    {Qt::Key_NumLock, XK_Num_Lock},
    {Qt::Key_ScrollLock, XK_Scroll_Lock},
    {Qt::Key_Menu, XK_Menu},
    {Qt::Key_Help, XK_Help},
    {Qt::Key_Space, XK_space},
    {Qt::Key_Cancel, XK_Cancel},
    {Qt::Key_Execute, XK_Execute},
    {Qt::Key_Select, XK_Select},
    {Qt::Key_Find, XK_Find},
    {Qt::Key_Undo, XK_Undo},
    {Qt::Key_Redo, XK_Redo},
    {Qt::Key_Mode_switch, XK_Mode_switch},
    {Qt::Key_Multi_key, XK_Multi_key},
    {Qt::Key_Kanji, XK_Kanji},
    {Qt::Key_Henkan, XK_Henkan},
    {Qt::Key_Muhenkan, XK_Muhenkan},
    {Qt::Key_Zenkaku_Hankaku, XK_Zenkaku_Hankaku},
}};

bool isModifierKey(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
           key == Qt::Key_Meta || key == Qt::Key_AltGr || key == Qt::Key_Super_L ||
           key == Qt::Key_Super_R || key == Qt::Key_Hyper_L || key == Qt::Key_Hyper_R;
}

std::optional<std::uint32_t> keysymOf(int key) {
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35) {
        return XK_F1 + static_cast<std::uint32_t>(key - Qt::Key_F1);
    }
    for (const auto& [qtKey, keysym] : kSpecialKeys) {
        if (qtKey == key) {
            return keysym;
        }
    }
    // Characters of Latin-1: Qt names a letter by its capital, the X key
    // symbol of the key is its small letter (the capital is its shifted level).
    if (key >= 0x21 && key <= 0xFF && key != 0x7F && (key < 0x80 || key >= 0xA0)) {
        const QChar character(key);
        return character.toLower().unicode();
    }
    return std::nullopt;
}

} // namespace

HotkeyParse parseHotkey(const std::string& text) {
    HotkeyParse result;
    const QString written = QString::fromStdString(text).trimmed();
    const QKeySequence sequence = QKeySequence::fromString(written, QKeySequence::PortableText);
    if (written.isEmpty() || sequence.isEmpty()) {
        result.error = "'" + text + "' is not a key, e.g. \"Pause\" or \"Ctrl+Shift+K\"";
        return result;
    }
    if (sequence.count() > 1) {
        result.error = "'" + text + "' is a sequence of several keys; a hotkey is one combination";
        return result;
    }
    const QKeyCombination combination = sequence[0];
    const int key = combination.key();
    if (key == Qt::Key_unknown || isModifierKey(key)) {
        result.error = "'" + text + "' names no key besides its modifiers";
        return result;
    }
    const auto keysym = keysymOf(key);
    if (!keysym) {
        result.error = "'" + text + "' is a key that cannot be grabbed here";
        return result;
    }

    Hotkey hotkey;
    hotkey.keysym = *keysym;
    hotkey.text = written.toStdString();
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    if (modifiers & Qt::ShiftModifier) {
        hotkey.modifiers |= kShiftModifier;
    }
    if (modifiers & Qt::ControlModifier) {
        hotkey.modifiers |= kControlModifier;
    }
    if (modifiers & Qt::AltModifier) {
        hotkey.modifiers |= kAltModifier;
    }
    if (modifiers & Qt::MetaModifier) {
        hotkey.modifiers |= kSuperModifier;
    }
    result.hotkey = hotkey;
    return result;
}

std::optional<std::string> whyRefusedAsHotkey(const Hotkey& hotkey) {
    static constexpr const char* kKeysTheFixSends[] = {
        "Ctrl+C",       "Ctrl+V",      "Ctrl+Shift+C", "Ctrl+Shift+V", "Shift+Insert",
        "Shift+Delete", "Ctrl+Insert", "Shift+Home",   "Shift+Right",  "Right"};
    for (const char* text : kKeysTheFixSends) {
        if (const HotkeyParse sent = parseHotkey(text); sent.hotkey && *sent.hotkey == hotkey) {
            return hotkey.text + " is a key that the fix itself sends to the program, which "
                                 "would start it again; choose another, e.g. Pause";
        }
    }
    return std::nullopt;
}

} // namespace sorviken::desktop
