#include "LayoutChoice.h"

#include "Utf8.h"

#include <array>
#include <limits>
#include <utility>

namespace sorviken::desktop {

namespace {

bool isSpace(char byte) {
    return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r' || byte == '\v' ||
           byte == '\f';
}

// The words of a text, split where it has white space; the conversion
// keeps white space as it is, so the words of a text and of its
// conversion pair up one by one.
std::vector<std::string_view> wordsOf(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t start = 0;
    while (start < text.size()) {
        while (start < text.size() && isSpace(text[start])) {
            ++start;
        }
        std::size_t end = start;
        while (end < text.size() && !isSpace(text[end])) {
            ++end;
        }
        if (end > start) {
            words.push_back(text.substr(start, end - start));
        }
        start = end;
    }
    return words;
}

std::optional<LayoutScript> scriptOfLetter(char32_t c) {
    if ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0x24F)) {
        return c == 0xD7 || c == 0xF7 ? std::nullopt : std::optional(LayoutScript::Latin);
    }
    if (c >= 0x400 && c <= 0x4FF) {
        return LayoutScript::Cyrillic;
    }
    return std::nullopt;
}

// The script of a word's last Cyrillic or Latin letter.
std::optional<LayoutScript> scriptOfLastLetter(std::string_view word) {
    std::optional<LayoutScript> last;
    const auto* p = reinterpret_cast<const std::uint8_t*>(word.data());
    const auto* end = p + word.size();
    while (p < end) {
        const Utf8Sequence sequence = readUtf8Sequence(p, end);
        if (sequence.kind == Utf8Sequence::Kind::Character) {
            if (const auto script = scriptOfLetter(sequence.codePoint)) {
                last = script;
            }
        }
        p += sequence.length;
    }
    return last;
}

// How well a layout types a script: 0 best; none where it does not.
using Rank = std::optional<int>;

// "ru(phonetic)" → "ru" and "phonetic"; "ru+phonetic", as GNOME writes
// it, the same.
struct LayoutCode {
    std::string_view base;
    std::string_view variant;
};
LayoutCode splitCode(std::string_view code) {
    const auto cut = code.find_first_of("(+");
    if (cut == std::string_view::npos) {
        return {code, {}};
    }
    std::string_view variant = code.substr(cut + 1);
    if (code[cut] == '(' && variant.ends_with(')')) {
        variant.remove_suffix(1);
    }
    return {code.substr(0, cut), variant};
}

// The XKB layouts of languages written in Latin letters, whose letter keys
// sit where the US layout has them or near: the Latin layout of a session
// without a US one.
constexpr std::array<std::string_view, 36> kLatinCodes = {
    "gb",    "au", "ca", "ie", "nz", "za", "de", "at", "ch", "fr",  "be", "es",
    "latam", "pt", "br", "it", "nl", "pl", "cz", "sk", "hu", "ro",  "hr", "si",
    "se",    "no", "dk", "fi", "is", "ee", "lv", "lt", "tr", "epo", "al", "vn",
};
// The same languages as descriptions begin with them.
constexpr std::array<std::string_view, 30> kLatinLanguages = {
    "English",   "German",    "French",     "Spanish",    "Portuguese", "Italian",
    "Dutch",     "Polish",    "Czech",      "Slovak",     "Hungarian",  "Romanian",
    "Croatian",  "Slovenian", "Swedish",    "Norwegian",  "Danish",     "Finnish",
    "Icelandic", "Estonian",  "Latvian",    "Lithuanian", "Turkish",    "Irish",
    "Esperanto", "Albanian",  "Vietnamese", "Belgian",    "Catalan",    "Swiss",
};

template <std::size_t N>
bool listed(const std::array<std::string_view, N>& list, std::string_view name) {
    for (const std::string_view entry : list) {
        if (entry == name) {
            return true;
        }
    }
    return false;
}

} // namespace

std::string_view cyrillicLayoutOf(const SessionLayout& layout) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kLanguages = {{
        {"ru", "Russian"},
        {"ua", "Ukrainian"},
        {"by", "Belarusian"},
    }};
    const auto isOf = [&](std::string_view code, std::string_view language) {
        if (!layout.code.empty()) {
            return splitCode(layout.code).base == code;
        }
        const std::string_view description = layout.description;
        return description == language || (description.starts_with(language) &&
                                           description.substr(language.size()).starts_with(" ("));
    };
    for (const auto& [code, language] : kLanguages) {
        if (isOf(code, language)) {
            return code;
        }
    }
    return {};
}

namespace {

// The Russian ЙЦУКЕН layout first; where the session has none, its
// Ukrainian or Belarusian one, which the fix then converts into
// (SessionLanguagePair.h): the plain layout before its variants.
Rank cyrillicRank(const SessionLayout& layout) {
    const std::string_view language = cyrillicLayoutOf(layout);
    if (language.empty()) {
        return std::nullopt;
    }
    if (language != "ru") {
        const bool variant = layout.code.empty() ? layout.description.find('(') != std::string::npos
                                                 : !splitCode(layout.code).variant.empty();
        return variant ? 4 : 3;
    }
    if (!layout.code.empty()) {
        const LayoutCode code = splitCode(layout.code);
        // Variants that keep the letters where ЙЦУКЕН has them come before
        // the ones that move them (phonetic, typewriter).
        return code.variant.empty() ? 0 : code.variant == "winkeys" ? 1 : 2;
    }
    const std::string_view description = layout.description;
    if (description == "Russian") {
        return 0;
    }
    return description.find("phonetic") == std::string_view::npos &&
                   description.find("typewriter") == std::string_view::npos
               ? 1
               : 2;
}

Rank latinRank(const SessionLayout& layout) {
    if (!layout.code.empty()) {
        const LayoutCode code = splitCode(layout.code);
        if (code.base == "us") {
            return code.variant.empty() ? 0 : 1;
        }
        return listed(kLatinCodes, code.base) ? Rank(2) : std::nullopt;
    }
    const std::string_view description = layout.description;
    if (description == "English (US)") {
        return 0;
    }
    if (description.starts_with("English (US,")) {
        return 1;
    }
    const std::string_view language = description.substr(0, description.find(' '));
    return listed(kLatinLanguages, language) ? Rank(2) : std::nullopt;
}

} // namespace

bool isUsLayout(const SessionLayout& layout) {
    // The US layout and its variants rank first among the Latin ones.
    const Rank rank = latinRank(layout);
    return rank && *rank < 2;
}

std::string layoutName(const SessionLayout& layout) {
    return layout.code.empty() ? layout.description : layout.code;
}

std::optional<LayoutScript> scriptOfLastChangedWord(std::string_view original,
                                                    std::string_view converted) {
    const auto originalWords = wordsOf(original);
    const auto convertedWords = wordsOf(converted);
    if (originalWords.size() != convertedWords.size()) {
        // Not a conversion key by key; its last letter tells what it is.
        return original == converted ? std::nullopt : scriptOfLastLetter(converted);
    }
    for (std::size_t i = convertedWords.size(); i-- > 0;) {
        if (originalWords[i] == convertedWords[i]) {
            continue;
        }
        if (const auto script = scriptOfLastLetter(convertedWords[i])) {
            return script;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> layoutTyping(LayoutScript script,
                                        const std::vector<SessionLayout>& layouts) {
    std::optional<std::size_t> best;
    int bestRank = std::numeric_limits<int>::max();
    for (std::size_t i = 0; i < layouts.size(); ++i) {
        const Rank rank =
            script == LayoutScript::Cyrillic ? cyrillicRank(layouts[i]) : latinRank(layouts[i]);
        if (rank && *rank < bestRank) {
            best = i;
            bestRank = *rank;
        }
    }
    return best;
}

std::optional<std::size_t> layoutAfterFix(const SessionLayouts& session, std::string_view original,
                                          std::string_view converted) {
    const auto script = scriptOfLastChangedWord(original, converted);
    if (!script) {
        return std::nullopt;
    }
    // Only between the two layouts the text is written in: a session
    // without either is left as it is, even where the one wanted exists.
    const auto russian = layoutTyping(LayoutScript::Cyrillic, session.layouts);
    const auto latin = layoutTyping(LayoutScript::Latin, session.layouts);
    if (!russian || !latin) {
        return std::nullopt;
    }
    const std::size_t wanted = *script == LayoutScript::Cyrillic ? *russian : *latin;
    return wanted == session.active ? std::nullopt : std::optional(wanted);
}

std::optional<std::size_t> layoutToRestore(const SessionLayouts& session,
                                           const RememberedLayout& before) {
    if (before.index >= session.layouts.size() ||
        layoutName(session.layouts[before.index]) != before.name) {
        return std::nullopt;
    }
    return before.index;
}

} // namespace sorviken::desktop
