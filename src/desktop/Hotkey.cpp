/*
 * Turns the written name of a key combination into a key symbol and modifier bits, and refuses the
 * combinations that the fix itself sends. Qt reads the text first; what it read must then be a
 * single combination with a key of its own, which keysymOf translates. A failure at any step
 * returns an error text and no hotkey. The refusal check runs its own list through the same
 * parser, so it compares like with like.
 */
#include "Hotkey.h"

#include <QKeySequence>
#include <QString>

// Key symbols as xkb numbers them, which X11 and Wayland share.
#include <xkbcommon/xkbcommon-keysyms.h>

#include <array>
#include <utility>

namespace sorviken::desktop {

namespace {

// Qt's names for the keys that are not characters, and their X key symbols.
constexpr std::array<std::pair<int, std::uint32_t>, 38> kSpecialKeys = {{
    {Qt::Key_Escape, XKB_KEY_Escape},
    {Qt::Key_Tab, XKB_KEY_Tab},
    {Qt::Key_Backtab, XKB_KEY_ISO_Left_Tab},
    {Qt::Key_Backspace, XKB_KEY_BackSpace},
    {Qt::Key_Return, XKB_KEY_Return},
    {Qt::Key_Enter, XKB_KEY_KP_Enter},
    {Qt::Key_Insert, XKB_KEY_Insert},
    {Qt::Key_Delete, XKB_KEY_Delete},
    {Qt::Key_Pause, XKB_KEY_Pause},
    {Qt::Key_Print, XKB_KEY_Print},
    {Qt::Key_SysReq, XKB_KEY_Sys_Req},
    {Qt::Key_Clear, XKB_KEY_Clear},
    {Qt::Key_Home, XKB_KEY_Home},
    {Qt::Key_End, XKB_KEY_End},
    {Qt::Key_Left, XKB_KEY_Left},
    {Qt::Key_Up, XKB_KEY_Up},
    {Qt::Key_Right, XKB_KEY_Right},
    {Qt::Key_Down, XKB_KEY_Down},
    {Qt::Key_PageUp, XKB_KEY_Prior},
    {Qt::Key_PageDown, XKB_KEY_Next},
    {Qt::Key_CapsLock, XKB_KEY_Caps_Lock},
    {Qt::Key_NumLock, XKB_KEY_Num_Lock},
    {Qt::Key_ScrollLock, XKB_KEY_Scroll_Lock},
    {Qt::Key_Menu, XKB_KEY_Menu},
    {Qt::Key_Help, XKB_KEY_Help},
    {Qt::Key_Space, XKB_KEY_space},
    {Qt::Key_Cancel, XKB_KEY_Cancel},
    {Qt::Key_Execute, XKB_KEY_Execute},
    {Qt::Key_Select, XKB_KEY_Select},
    {Qt::Key_Find, XKB_KEY_Find},
    {Qt::Key_Undo, XKB_KEY_Undo},
    {Qt::Key_Redo, XKB_KEY_Redo},
    {Qt::Key_Mode_switch, XKB_KEY_Mode_switch},
    {Qt::Key_Multi_key, XKB_KEY_Multi_key},
    {Qt::Key_Kanji, XKB_KEY_Kanji},
    {Qt::Key_Henkan, XKB_KEY_Henkan},
    {Qt::Key_Muhenkan, XKB_KEY_Muhenkan},
    {Qt::Key_Zenkaku_Hankaku, XKB_KEY_Zenkaku_Hankaku},
}};

// Qt gives modifiers key codes of their own besides the modifier flags, so one can turn up in the
// place of the key.
bool isModifierKey(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
           key == Qt::Key_Meta || key == Qt::Key_AltGr || key == Qt::Key_Super_L ||
           key == Qt::Key_Super_R || key == Qt::Key_Hyper_L || key == Qt::Key_Hyper_R;
}

std::optional<std::uint32_t> keysymOf(int key) {
    // Both numberings run without gaps from F1 to F35, so the offset carries over: F5 becomes
    // XKB_KEY_F1 + 4.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35) {
        return XKB_KEY_F1 + static_cast<std::uint32_t>(key - Qt::Key_F1);
    }
    for (const auto& [qtKey, keysym] : kSpecialKeys) {
        if (qtKey == key) {
            return keysym;
        }
    }
    // Characters of Latin-1: Qt names a letter by its capital, the X key
    // symbol of the key is its small letter (the capital is its shifted level).
    if (key >= 0x21 && key <= 0xFF && key != 0x7F && (key < 0x80 || key >= 0xA0)) {
        // In this range the X key symbol equals the character code, so K (0x4B) becomes k (0x6B),
        // while digits and signs stay as they are. The range skips the control codes 0x7F to 0x9F;
        // space, at 0x20, comes from the table.
        const QChar character(key);
        return character.toLower().unicode();
    }
    return std::nullopt;
}

} // namespace

HotkeyParse parseHotkey(const std::string& text) {
    HotkeyParse result;
    const QString written = QString::fromStdString(text).trimmed();
    // The portable form uses untranslated key names, so a stored hotkey reads the same in every
    // language.
    const QKeySequence sequence = QKeySequence::fromString(written, QKeySequence::PortableText);
    if (written.isEmpty() || sequence.isEmpty()) {
        result.error = "'" + text + "' is not a key, e.g. \"Pause\" or \"Ctrl+Shift+K\"";
        return result;
    }
    // "Ctrl+K, Ctrl+C" counts as two. Past this check exactly one combination is left, so taking
    // the first loses nothing.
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
    // Only these four modifiers are carried over; other Qt flags, such as the keypad's, are
    // dropped. "Ctrl+Shift+K" gives the symbol of small k with the control and shift bits, not the
    // symbol of the capital.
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
    // What Qt calls Meta is the Super key on X11 and Wayland.
    if (modifiers & Qt::MetaModifier) {
        hotkey.modifiers |= kSuperModifier;
    }
    result.hotkey = hotkey;
    return result;
}

// None means only that the combination is not in this list. The list must follow the keys the fix
// sends: one missing here would be accepted as a hotkey.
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
