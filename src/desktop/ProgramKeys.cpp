/*
 * Turns lists of programs' keys into a table and looks up the focused program's keys in it. The
 * built-in list and the user's file go through the same reader, which takes a line whole or
 * reports why it was refused. The table is built with the user's entries after the built-in ones,
 * and the lookup searches it from the back, so position alone decides which entry wins. A bad
 * built-in line throws, while a bad user line costs only itself and a warning.
 */
#include "ProgramKeys.h"

#include "ApplicationIdentity.h"
#include "BuiltInRules.h"
#include "UserList.h"
#include "WindowClass.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace sorviken::desktop {

namespace {

// The words after the keys, one for each thing the copy key also does.
constexpr std::string_view kCutsWord = "cuts";
constexpr std::string_view kCopiesLineWord = "copies-line";
// The equals sign belongs to the word, so what follows this prefix is the key itself:
// "cut-before-paste=Shift+Delete" leaves "Shift+Delete" to parse.
constexpr std::string_view kCutBeforePasteWord = "cut-before-paste=";

// A key of the built-in table, which is known to parse.
Hotkey builtInKey(const char* text) {
    auto parsed = parseHotkey(text);
    if (!parsed.hotkey) {
        throw std::logic_error("a built-in key does not parse: " + parsed.error);
    }
    return *parsed.hotkey;
}

// The words are views into the line, so they are valid only as long as its text is. Runs of blanks
// give no empty words.
std::vector<std::string_view> wordsOf(std::string_view line) {
    std::vector<std::string_view> words;
    constexpr std::string_view blanks = " \t";
    auto start = line.find_first_not_of(blanks);
    while (start != std::string_view::npos) {
        const auto end = line.find_first_of(blanks, start);
        // For the last word `end` is npos; the count is then larger than what remains, and substr
        // stops at the end of the line.
        words.push_back(line.substr(start, end - start));
        start = end == std::string_view::npos ? end : line.find_first_not_of(blanks, end);
    }
    return words;
}

// The entry a line of the user's list gives, or its problem.
std::optional<ProgramKeysEntry> readLine(std::string_view line, std::string& problem) {
    const auto words = wordsOf(line);
    if (words.size() < 3) {
        problem = "expected a window class, a copy key and a paste key";
        return std::nullopt;
    }
    ProgramKeysEntry entry;
    entry.windowClass = std::string(words[0]);
    const auto copy = parseHotkey(std::string(words[1]));
    if (!copy.hotkey) {
        problem = "copy key " + copy.error;
        return std::nullopt;
    }
    const auto paste = parseHotkey(std::string(words[2]));
    if (!paste.hotkey) {
        problem = "paste key " + paste.error;
        return std::nullopt;
    }
    // Hotkeys compare by key symbol and modifiers, not by their text, so two spellings of one
    // combination are caught here too.
    if (*copy.hotkey == *paste.hotkey) {
        problem = "the copy key and the paste key are the same";
        return std::nullopt;
    }
    entry.keys.copy = *copy.hotkey;
    entry.keys.paste = *paste.hotkey;
    // The words after the keys may come in any order. If the cut key is given twice, the last one
    // holds.
    for (std::size_t i = 3; i < words.size(); ++i) {
        if (words[i] == kCutsWord) {
            entry.keys.cuts = true;
        } else if (words[i] == kCopiesLineWord) {
            entry.keys.copiesLineWithoutSelection = true;
        } else if (words[i].starts_with(kCutBeforePasteWord)) {
            const auto cut = parseHotkey(std::string(words[i].substr(kCutBeforePasteWord.size())));
            if (!cut.hotkey) {
                problem = "cut key " + cut.error;
                return std::nullopt;
            }
            entry.keys.cutBeforePaste = *cut.hotkey;
        } else {
            // One unknown word refuses the whole line, so a misspelt "cuts" does not leave an
            // entry that lacks the flag.
            problem = "unknown word '" + std::string(words[i]) +
                      "' (known: " + std::string(kCutsWord) + ", " + std::string(kCopiesLineWord) +
                      ", " + std::string(kCutBeforePasteWord) + "KEY)";
            return std::nullopt;
        }
    }
    return entry;
}

} // namespace

ProgramKeys defaultProgramKeys() {
    static const ProgramKeys keys = {builtInKey("Ctrl+C"), builtInKey("Ctrl+V"), false, false,
                                     std::nullopt};
    return keys;
}

const std::vector<ProgramKeysEntry>& builtInProgramKeys() {
    // Read once, on the first call; later calls return the same table, so the reference stays
    // valid.
    static const std::vector<ProgramKeysEntry> table = [] {
        std::vector<std::string> problems;
        auto entries = readProgramKeysList(kBuiltInProgramKeysList, problems);
        if (!problems.empty()) {
            throw std::logic_error("the built-in list of programs' keys does not read: " +
                                   problems.front());
        }
        return entries;
    }();
    return table;
}

std::filesystem::path userProgramKeysPath(Environment environment) {
    return configHome(environment) / kApplicationId / "keys";
}

std::vector<ProgramKeysEntry> readProgramKeysList(std::string_view text,
                                                  std::vector<std::string>& problems) {
    std::vector<ProgramKeysEntry> entries;
    for (const auto& line : userListLines(text)) {
        // Fresh for each line, so that one line's problem cannot show up under another's number.
        std::string problem;
        if (auto entry = readLine(line.text, problem)) {
            entries.push_back(std::move(*entry));
        } else {
            problems.push_back("line " + std::to_string(line.number) + ": " + problem);
        }
    }
    return entries;
}

std::vector<ProgramKeysEntry> programKeysTable(Environment environment) {
    // A copy, since the user's entries are appended to it and the shared built-in table must stay
    // as it is.
    std::vector<ProgramKeysEntry> table = builtInProgramKeys();
    const auto path = userProgramKeysPath(environment);
    std::string warning;
    const auto text = readUserListFile(path, warning);
    if (!text) {
        // No text and no warning means there is nothing to tell the user, and the built-in table
        // serves alone.
        if (!warning.empty()) {
            warnOnce(warning);
        }
        return table;
    }
    std::vector<std::string> problems;
    for (auto& entry : readProgramKeysList(*text, problems)) {
        table.push_back(std::move(entry));
    }
    for (const auto& problem : problems) {
        warnOnce(path.string() + ", " + problem + "; the line is skipped");
    }
    return table;
}

ProgramKeys programKeysFor(std::string_view instanceName, std::string_view className,
                           const std::vector<ProgramKeysEntry>& table) {
    const auto found =
        std::find_if(table.rbegin(), table.rend(), [&](const ProgramKeysEntry& entry) {
            return namesWindow(entry.windowClass, instanceName, className);
        });
    return found == table.rend() ? defaultProgramKeys() : found->keys;
}

} // namespace sorviken::desktop
