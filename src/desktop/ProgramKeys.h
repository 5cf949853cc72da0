#pragma once

// The keys that copy and paste in the focused program. Most programs copy
// with Ctrl+C and paste with Ctrl+V, and copy nothing when nothing is
// selected; the programs that do otherwise are known by their window's
// WM_CLASS, from a built-in table that users extend in
// ~/.config/<application id>/keys (read by the rules of UserList.h), one
// program a line:
//
//     # class  copy    paste         what else the keys do
//     Emacs    Alt+W   Shift+Insert  copies-line cut-before-paste=Shift+Delete
//     kwrite   Ctrl+C  Ctrl+V        copies-line
//
// Keys are written as for --hotkey. A user's line for a program overrides
// the built-in one, and a later line an earlier one.

#include "Hotkey.h"
#include "UserPaths.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorviken::desktop {

struct ProgramKeys {
    Hotkey copy;  // puts the selection on the clipboard
    Hotkey paste; // replaces the selection with the clipboard
    // The copy key removes the selection from the document (Emacs's
    // Shift+Delete cuts): when the fix cannot go on after it, the text it
    // cut must be put back.
    bool cuts = false;
    // The copy key copies something even with nothing selected (KWrite's
    // current line, or Emacs's text up to the mark): a new clipboard owner
    // proves no selection, so the copy counts only when PRIMARY holds the
    // same text.
    bool copiesLineWithoutSelection = false;
    // Where the paste key does not replace the selection (Emacs's yank
    // inserts beside its region), a key that cuts what the copy key
    // copied, sent only once the copy proved to be the selection. Its copy
    // key lets the selection go, as Emacs's does, and the copy proves a
    // selection only where the program then shows it in PRIMARY once more.
    // It would also undo what the caret keys select, so the words before
    // the caret are not tried there.
    std::optional<Hotkey> cutBeforePaste;
};

struct ProgramKeysEntry {
    std::string windowClass; // matched against either WM_CLASS name
    ProgramKeys keys;
};

// Ctrl+C and Ctrl+V, for every program the table does not name.
ProgramKeys defaultProgramKeys();

const std::vector<ProgramKeysEntry>& builtInProgramKeys();

std::filesystem::path userProgramKeysPath(Environment environment);

// Reads a list in the user's format. A line that cannot be read is left
// out, and its problem, with the line's number, added to `problems`.
std::vector<ProgramKeysEntry> readProgramKeysList(std::string_view text,
                                                  std::vector<std::string>& problems);

// The built-in table followed by the user's lines. A list that cannot be
// read, and each bad line of it, are warned about once.
std::vector<ProgramKeysEntry> programKeysTable(Environment environment);

// The keys of the program whose window has these WM_CLASS names: those of
// the table's last entry that names it (ignoring case), or the default.
ProgramKeys programKeysFor(std::string_view instanceName, std::string_view className,
                           const std::vector<ProgramKeysEntry>& table);

} // namespace sorviken::desktop
