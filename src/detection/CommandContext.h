#pragma once

// Where a line says that its Latin words are commands, names of code or
// typed at a shell's prompt, whatever they would read as on the other
// layout (cd ~/docs, keyctl(2), me@box:~$ ls docs): both judges ask the same
// questions of the line's bytes, so that they cannot judge apart.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace sorviken::detection {

// What the context says of a word, weakest first.
enum class WordContext : std::uint8_t {
    None,
    // A short Latin word right before a path: a command (cd ~/docs), unless
    // it reads as one of the commonest Russian words on the other layout
    // (d /etc is в /etc).
    BeforePath,
    // A name called (keyctl(), keyctl(2)), or any Latin word of a line
    // typed at a shell's prompt: kept.
    Code,
};

// The longest command that a path after it makes one, in letters.
inline constexpr std::size_t kLongestCommandBeforePath = 4;

constexpr bool isBlankByte(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A path starts at byte `at`: /, ~/, ./ or ../.
constexpr bool startsPath(std::string_view line, std::size_t at) {
    const std::string_view rest = line.substr(at);
    return rest.starts_with('/') || rest.starts_with("~/") || rest.starts_with("./") ||
           rest.starts_with("../");
}

// A call's brackets start at byte `at`: () or (digits), then the chunk's end
// or punctuation.
constexpr bool callsAt(std::string_view line, std::size_t at) {
    if (at >= line.size() || line[at] != '(') {
        return false;
    }
    std::size_t k = at + 1;
    while (k < line.size() && line[k] >= '0' && line[k] <= '9') {
        ++k;
    }
    return k < line.size() && line[k] == ')';
}

// The bytes of a word that may be a command before a path: a few Latin
// letters.
constexpr bool isShortLatinWord(std::string_view word) {
    if (word.empty() || word.size() > kLongestCommandBeforePath) {
        return false;
    }
    for (char c : word) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
            return false;
        }
    }
    return true;
}

// Whether the line starts with a shell's prompt: a chunk that ends in $ or
// # and names a user, a host or a folder (user@host:~$, root@box:/#). A $
// alone starts messages' lines too ($ конец вывода).
constexpr bool startsWithPrompt(std::string_view line) {
    std::size_t begin = 0;
    while (begin < line.size() && isBlankByte(line[begin])) {
        ++begin;
    }
    std::size_t end = begin;
    while (end < line.size() && !isBlankByte(line[end])) {
        ++end;
    }
    if (end == line.size()) {
        return false; // the prompt alone, nothing typed after it
    }
    const std::string_view chunk = line.substr(begin, end - begin);
    return chunk.size() > 1 && (chunk.back() == '$' || chunk.back() == '#') &&
           (chunk.find('@') != std::string_view::npos || chunk.find(':') != std::string_view::npos);
}

// Whether only blanks stand between bytes `from` and `to`, one at least.
constexpr bool blanksBetween(std::string_view line, std::size_t from, std::size_t to) {
    if (from >= to) {
        return false;
    }
    for (std::size_t k = from; k < to; ++k) {
        if (line[k] != ' ' && line[k] != '\t') {
            return false;
        }
    }
    return true;
}

} // namespace sorviken::detection
