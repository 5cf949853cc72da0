/*
 * Turns the lists into sets of words in small letters and answers lookups by folding the asked
 * word the same way. Both sides must go through smallLetter, or stored words would stop matching.
 */
#include "UserWords.h"

#include "Abbreviations.h"
#include "UserListFile.h"
#include "Utf8.h"

#include <cstdint>

namespace sorviken::detection {

namespace {

// The word in small letters; a byte that is no UTF-8 ends it, since no
// word of a line matches it.
std::u32string folded(std::string_view word) {
    std::u32string out;
    const auto* p = reinterpret_cast<const std::uint8_t*>(word.data());
    const auto* end = p + word.size();
    while (p < end) {
        const Utf8Sequence s = readUtf8Sequence(p, end);
        if (s.kind != Utf8Sequence::Kind::Character) {
            // One bad byte drops the whole word, not only what follows it: add skips the empty
            // result.
            return {};
        }
        out.push_back(smallLetter(s.codePoint));
        p += s.length;
    }
    return out;
}

} // namespace

void UserWords::add(std::unordered_set<std::u32string>& words, std::string_view list) {
    // Each line is one entry, inner spaces included; a repeated one changes nothing in the set.
    for (const UserListLine& line : userListLines(list)) {
        if (const std::u32string word = folded(line.text); !word.empty()) {
            words.insert(word);
        }
    }
}

void UserWords::addKept(std::string_view list) {
    add(kept_, list);
}

void UserWords::addKnown(std::string_view list) {
    add(known_, list);
}

bool UserWords::holds(const std::unordered_set<std::u32string>& words, const char32_t* letters,
                      std::size_t size) {
    // With no words to match, the copy made below is spared.
    if (words.empty() || size == 0) {
        return false;
    }
    std::u32string word(letters, size);
    for (char32_t& c : word) {
        c = smallLetter(c);
    }
    return words.contains(word);
}

bool UserWords::keeps(const char32_t* letters, std::size_t size) const {
    return holds(kept_, letters, size);
}

bool UserWords::knows(const char32_t* letters, std::size_t size) const {
    return holds(known_, letters, size);
}

UserWords readUserWords(const std::filesystem::path& folder, std::vector<std::string>& warnings) {
    UserWords words;
    std::string warning;
    // The file's text lives only until this statement ends, which is enough because add stores its
    // own folded copies.
    words.addKept(readUserListFile(folder / kKeepWordsFile, warning).value_or(""));
    if (!warning.empty()) {
        warnings.push_back(warning);
    }
    // The call clears the warning left by the first list, so that one is not reported twice.
    words.addKnown(readUserListFile(folder / kKnownWordsFile, warning).value_or(""));
    if (!warning.empty()) {
        warnings.push_back(warning);
    }
    return words;
}

} // namespace sorviken::detection
