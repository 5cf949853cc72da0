#include "TestSet.h"

#include "Keyboard.h"

#include "Utf8.h"

#include <functional>
#include <set>
#include <string_view>
#include <vector>

namespace sorviken::bench {

namespace {

bool hasLatinLetter(const std::string& text) {
    for (unsigned char c : text) {
        if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') {
            return true;
        }
    }
    return false;
}

bool hasCyrillic(const std::string& text) {
    for (unsigned char c : text) {
        if (c == 0xD0 || c == 0xD1) {
            return true;
        }
    }
    return false;
}

std::size_t wordCount(const std::string& text) {
    std::size_t words = 0;
    bool inWord = false;
    for (char c : text) {
        const bool space = c == ' ';
        words += !space && !inWord;
        inWord = !space;
    }
    return words;
}

// The sentence's marks at the edges of a term: quotes and brackets around
// it, and the punctuation after it. Other marks there belong to the term
// itself (.netrc, /dev/tcp, @PACKAGE@, -f, C#).
bool opensAroundTerm(unsigned char c) {
    return c == '(' || c == '[' || c == '{' || c == '"' || c == '\'' || c == '<' || c == '`';
}

bool closesAfterTerm(unsigned char c) {
    return c == ')' || c == ']' || c == '}' || c == '"' || c == '\'' || c == '>' || c == ',' ||
           c == '.' || c == ':' || c == ';' || c == '!' || c == '?';
}

// Russian typed on the English layout, where the Latin terms were typed
// as meant: a piece between spaces that holds Latin letters keeps them and
// every character of the term, all but the sentence's marks at its edges;
// the rest of the sentence, those marks included, is typed the Russian way.
using Typing = std::function<std::string(std::string_view)>;

std::string mistypeAroundLatin(const std::string& meant, const Typing& typeOnUs) {
    std::string typed;
    std::size_t i = 0;
    while (i < meant.size()) {
        const std::size_t space = meant.find(' ', i);
        const std::size_t end = space == std::string::npos ? meant.size() : space;
        const std::string piece = meant.substr(i, end - i);
        if (!hasLatinLetter(piece)) {
            typed += typeOnUs(piece);
        } else {
            std::size_t from = 0;
            while (from < piece.size() && opensAroundTerm(piece[from])) {
                ++from;
            }
            std::size_t to = piece.size();
            while (to > from && closesAfterTerm(piece[to - 1])) {
                --to;
            }
            typed += typeOnUs(piece.substr(0, from));
            typed += piece.substr(from, to - from);
            typed += typeOnUs(piece.substr(to));
        }
        if (space != std::string::npos) {
            typed += ' ';
        }
        i = end + 1;
    }
    return typed;
}

// Words written short that the abbreviation sets are drawn by.
const char* const kAbbreviations[] = {"т.е.",  "т.д.",  "т.п.", "т.к.", "т. е.", "т. д.",
                                      "т. п.", "т. к.", "др.",  "см.",  " г."};

// Russian abbreviations in capitals, as words of their own.
const char* const kCapitalAbbreviations[] = {"ЦП",  "ФИО", "СИ", "ОС", "ПК", "ПО", "БД",
                                             "США", "РФ",  "МБ", "КБ", "ГБ", "ТБ", "ОЗУ"};

bool hasCapitalAbbreviation(const std::string& text) {
    for (const char* a : kCapitalAbbreviations) {
        const std::string word(a);
        for (std::size_t at = text.find(word); at != std::string::npos;
             at = text.find(word, at + 1)) {
            const bool starts = at == 0 || text[at - 1] == ' ' || text[at - 1] == '(';
            const std::size_t end = at + word.size();
            const bool ends = end == text.size() || text[end] == ' ' || text[end] == ',' ||
                              text[end] == '.' || text[end] == ')';
            if (starts && ends) {
                return true;
            }
        }
    }
    return false;
}

bool hasAbbreviation(const std::string& text) {
    for (const char* a : kAbbreviations) {
        if (text.find(a) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// A letter of the text at byte i: its length in bytes and whether it is a
// capital or a small letter (ASCII, а..я, А..Я, ё, Ё); 0 where it is none.
struct LetterAt {
    std::size_t length = 0;
    bool capital = false;
};

LetterAt letterAt(const std::string& text, std::size_t i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
        return {1, c <= 'Z'};
    }
    if ((c == 0xD0 || c == 0xD1) && i + 1 < text.size()) {
        const char32_t code = (char32_t{c} & 0x1F) << 6 | (text[i + 1] & 0x3F);
        if ((code >= U'А' && code <= U'я') || code == U'ё' || code == U'Ё') {
            return {2, code <= U'Я' || code == U'Ё'};
        }
    }
    return {};
}

// The letter's other case, as the same number of bytes.
void invertCase(std::string& text, std::size_t i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
        text[i] = static_cast<char>(c ^ 0x20);
        return;
    }
    char32_t code = (char32_t{c} & 0x1F) << 6 | (text[i + 1] & 0x3F);
    if (code == U'ё' || code == U'Ё') {
        code = code == U'ё' ? U'Ё' : U'ё';
    } else {
        code = code <= U'Я' ? code + 0x20 : code - 0x20;
    }
    text[i] = static_cast<char>(0xC0 | (code >> 6));
    text[i + 1] = static_cast<char>(0x80 | (code & 0x3F));
}

// The text as typed with CapsLock on, where that can be undone: each word
// of a capital and at least two small letters comes with its case
// inverted (Привет as пРИВЕТ); the other words are left, since a small
// word typed so comes out in capitals, which stay. Empty where no word is
// of that shape.
std::string withCapsLockWords(const std::string& text) {
    std::string typed = text;
    bool any = false;
    std::size_t i = 0;
    while (i < typed.size()) {
        const bool startsWord = i == 0 || typed[i - 1] == ' ';
        const LetterAt first = letterAt(typed, i);
        if (!startsWord || first.length == 0 || !first.capital) {
            ++i;
            continue;
        }
        std::vector<std::size_t> letters = {i};
        std::size_t j = i + first.length;
        bool allSmall = true;
        while (j < typed.size()) {
            const LetterAt next = letterAt(typed, j);
            if (next.length == 0) {
                break;
            }
            allSmall = allSmall && !next.capital;
            letters.push_back(j);
            j += next.length;
        }
        // Only a whole word: punctuation may end it, no letter of another
        // kind may follow in it.
        const bool wordEnds = j == typed.size() || typed[j] == ' ' || typed[j] == ',' ||
                              typed[j] == '.' || typed[j] == ':' || typed[j] == '!' ||
                              typed[j] == '?';
        if (allSmall && letters.size() >= 3 && wordEnds) {
            for (std::size_t at : letters) {
                invertCase(typed, at);
            }
            any = true;
        }
        i = j;
    }
    return any ? typed : std::string();
}

// Russian typed on the US layout with CapsLock on: the keys are those of
// the text meant, and CapsLock inverts the case of the Latin letters alone
// (Обрыв comes out as j,HSD: the , of б is no letter, and Б with Shift
// held is < whatever CapsLock says), in the words of the shape that
// withCapsLockWords inverts; the other words as typed without it. Empty
// where the sentence cannot be told from one typed in capitals.
std::string onUsLayoutWithCapsLock(const std::string& meant) {
    const std::string inverted = withCapsLockWords(meant);
    std::string typed;
    std::size_t at = 0;
    while (at <= meant.size()) {
        const std::size_t end = std::min(meant.find(' ', at), meant.size());
        const std::string word = meant.substr(at, end - at);
        std::string keys = typeOnUsLayout(word);
        if (inverted.substr(at, end - at) != word) {
            // Б, Ж, Э, Х, Ю, Ё come out with Shift held as < : " { > ~,
            // whatever CapsLock says: Было typed so is БЫЛО with Shift,
            // which no judge can tell apart, and the sentence is left out.
            const auto first = static_cast<unsigned char>(keys.empty() ? ' ' : keys[0]);
            if (!((first | 0x20) >= 'a' && (first | 0x20) <= 'z')) {
                return {};
            }
            for (char& c : keys) {
                if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
                    c = static_cast<char>(c ^ 0x20);
                }
            }
        }
        typed += keys;
        if (end < meant.size()) {
            typed += ' ';
        }
        at = end + 1;
    }
    return typed;
}

} // namespace

bool isProse(const std::string& text) {
    if (text.size() < 4 || text.size() > 200 || wordCount(text) < 2) {
        return false;
    }
    for (unsigned char c : text) {
        if (c < 0x20 || c == '%' || c == '\\' || c == '_' || c == '&' || c == '<' || c == '>' ||
            c == '$' || c == '{' || c == '}') {
            return false;
        }
    }
    return text.front() != ' ' && text.back() != ' ' && text.find("  ") == std::string::npos;
}

TestSet buildTestSet(const std::vector<Message>& messages) {
    TestSet set;
    std::set<std::string> seen;
    for (const Message& m : messages) {
        if (!isProse(m.source) || !isProse(m.translation) || !hasCyrillic(m.translation) ||
            hasCyrillic(m.source) || !seen.insert(m.source + '\n' + m.translation).second) {
            continue;
        }
        set.englishMistyped.push_back({typeOnRussianLayout(m.source), m.source});
        set.englishCorrect.push_back({m.source, m.source});
        set.russianCorrect.push_back({m.translation, m.translation});
        if (hasLatinLetter(m.translation)) {
            set.russianWithLatin.push_back(
                {mistypeAroundLatin(m.translation, typeOnUsLayout), m.translation});
        } else {
            set.russianMistyped.push_back({typeOnUsLayout(m.translation), m.translation});
        }
        if (hasAbbreviation(m.translation)) {
            set.abbreviationsCorrect.push_back({m.translation, m.translation});
            set.abbreviationsMistyped.push_back(hasLatinLetter(m.translation)
                                                    ? set.russianWithLatin.back()
                                                    : set.russianMistyped.back());
        }
        if (hasCapitalAbbreviation(m.translation)) {
            set.capitalAbbreviationsMistyped.push_back(hasLatinLetter(m.translation)
                                                           ? set.russianWithLatin.back()
                                                           : set.russianMistyped.back());
        }
        if (const std::string typed = withCapsLockWords(m.source); !typed.empty()) {
            set.capsLock.push_back({typed, m.source});
        }
        if (const std::string typed = withCapsLockWords(m.translation); !typed.empty()) {
            set.capsLock.push_back({typed, m.translation});
            if (!hasLatinLetter(m.translation)) {
                if (const std::string keys = onUsLayoutWithCapsLock(m.translation); !keys.empty()) {
                    set.capsLock.push_back({keys, m.translation});
                }
            }
        }
    }
    return set;
}

// Each character through the pair's walk, which gives each level its own
// character (no case folding), so what it reads as is what the key types.
std::string typeThroughPair(std::string_view text, const detection::LanguagePair& pair,
                            Direction direction) {
    std::string out;
    const auto* p = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const Utf8Sequence s = readUtf8Sequence(p, end);
        if (s.kind != Utf8Sequence::Kind::Character) {
            out.push_back(static_cast<char>(*p++));
            continue;
        }
        char bytes[kMaxUtf8SequenceLength];
        out.append(bytes, writeUtf8(pair.convert(direction, s.codePoint), bytes));
        p += s.length;
    }
    return out;
}

PairTestSet buildPairTestSet(const std::vector<Message>& messages,
                             const detection::LanguagePair& pair) {
    PairTestSet set;
    std::set<std::string> seen;
    const Typing typeOnUs = [&](std::string_view text) {
        return typeThroughPair(text, pair, Direction::RusEng);
    };
    for (const Message& m : messages) {
        if (!isProse(m.source) || !isProse(m.translation) || !hasCyrillic(m.translation) ||
            hasCyrillic(m.source) || !seen.insert(m.source + '\n' + m.translation).second) {
            continue;
        }
        set.englishMistyped.push_back(
            {typeThroughPair(m.source, pair, Direction::EngRus), m.source});
        set.englishCorrect.push_back({m.source, m.source});
        set.cyrillicCorrect.push_back({m.translation, m.translation});
        if (hasLatinLetter(m.translation)) {
            set.withLatin.push_back({mistypeAroundLatin(m.translation, typeOnUs), m.translation});
        } else {
            set.cyrillicMistyped.push_back({typeOnUs(m.translation), m.translation});
        }
    }
    return set;
}

} // namespace sorviken::bench
