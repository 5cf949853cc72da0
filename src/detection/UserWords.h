#pragma once

// The user's own words, two plain lists in the program's configuration
// folder, one word a line ('#' at the start of a line or after a blank
// starts a comment):
//   keep-words  never converted: a name, a login, a brand (Xfce);
//   words       words of their language that the dictionaries lack
//               (jargon), read as cheaply as the commonest words.
// A word matches whatever its capitals, and without the punctuation at its
// edges. Each list is read by the rules of UserListFile.h: any file but a
// regular one of at most 1 MB is ignored with a warning, and the judge goes
// on as without it.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace sorviken::detection {

inline constexpr char kKeepWordsFile[] = "keep-words";
inline constexpr char kKnownWordsFile[] = "words";

class UserWords {
public:
    // Adds the words of a list's text, a word a line.
    void addKept(std::string_view list);
    void addKnown(std::string_view list);

    bool empty() const { return kept_.empty() && known_.empty(); }
    // Whether these letters (a word without its edges' punctuation) are
    // one of the lists' words.
    bool keeps(const char32_t* letters, std::size_t size) const;
    bool knows(const char32_t* letters, std::size_t size) const;

private:
    static void add(std::unordered_set<std::u32string>& words, std::string_view list);
    static bool holds(const std::unordered_set<std::u32string>& words, const char32_t* letters,
                      std::size_t size);
    std::unordered_set<std::u32string> kept_;
    std::unordered_set<std::u32string> known_;
};

// The lists of `folder` (keep-words and words); a list that is missing is
// empty, one that cannot or may not be read adds a line to `warnings`,
// naming the file and why, and is empty too.
UserWords readUserWords(const std::filesystem::path& folder, std::vector<std::string>& warnings);

} // namespace sorviken::detection
