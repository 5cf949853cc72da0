#include "TestSet.h"

#include "Keyboard.h"

#include <set>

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
std::string mistypeAroundLatin(const std::string& meant) {
    std::string typed;
    std::size_t i = 0;
    while (i < meant.size()) {
        const std::size_t space = meant.find(' ', i);
        const std::size_t end = space == std::string::npos ? meant.size() : space;
        const std::string piece = meant.substr(i, end - i);
        if (!hasLatinLetter(piece)) {
            typed += typeOnUsLayout(piece);
        } else {
            std::size_t from = 0;
            while (from < piece.size() && opensAroundTerm(piece[from])) {
                ++from;
            }
            std::size_t to = piece.size();
            while (to > from && closesAfterTerm(piece[to - 1])) {
                --to;
            }
            typed += typeOnUsLayout(piece.substr(0, from));
            typed += piece.substr(from, to - from);
            typed += typeOnUsLayout(piece.substr(to));
        }
        if (space != std::string::npos) {
            typed += ' ';
        }
        i = end + 1;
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
        set.correct.push_back({m.source, m.source});
        set.correct.push_back({m.translation, m.translation});
        if (hasLatinLetter(m.translation)) {
            set.russianWithLatin.push_back({mistypeAroundLatin(m.translation), m.translation});
        } else {
            set.russianMistyped.push_back({typeOnUsLayout(m.translation), m.translation});
        }
    }
    return set;
}

} // namespace sorviken::bench
