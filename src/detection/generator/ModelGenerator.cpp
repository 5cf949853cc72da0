// Builds the detector's language model from word lists and writes it as a
// C++ source file of constant tables (see ModelTables.h):
//
//   sorviken_model_generator RUSSIAN_WORDS MORE_RUSSIAN_WORDS ENGLISH_WORDS
//                            COMMON_RUSSIAN COMMON_ENGLISH OUTPUT.cpp
//   sorviken_model_generator --language ukrainian|belarusian WORDS [MORE_WORDS] COMMON
//                            OUTPUT.cpp
//
// The first writes the designed pair's two languages; the second one
// language of another layout pair, whose English is the designed pair's.
// The word lists are UTF-8 text, words separated by white space; of
// MORE_RUSSIAN_WORDS, the forms of a second dictionary, only those that
// RUSSIAN_WORDS lacks are added to it. Each word counts as often as its
// list has it, however common it is, since the lists hold no frequencies:
// the letter trigrams describe how words of the language are spelled, and
// the lexicon adds the short words, which spelling alone cannot tell apart.

#include "Alphabets.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace sorviken::detection;

namespace {

// The longest word that the lexicon keeps from the dictionary; the frequent
// words of the common lists are kept up to kMaxPackedLength.
constexpr int kMaxDictionaryShortWord = 3;

enum Tier : std::uint8_t { kCommonTier = 0, kDictionaryTier = 1 };

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "sorviken_model_generator: %s\n", message.c_str());
    std::exit(1);
}

std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        fail(std::string("cannot read ") + path);
    }
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Decodes UTF-8 well enough for word lists: a malformed byte becomes
// U+FFFD, which no alphabet holds, so its word is left out.
std::u32string decode(const std::string& bytes) {
    std::u32string out;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : 4;
        if (i + length > bytes.size()) {
            length = 1;
        }
        char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (int k = 1; k < length; ++k) {
            c = (c << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
        }
        out.push_back(lead >= 0x80 && length == 1 ? U'\uFFFD' : c);
        i += length;
    }
    return out;
}

bool isSpace(char32_t c) {
    return c == U' ' || c == U'\n' || c == U'\t' || c == U'\r';
}

// The words of a list as symbol strings: lines starting with # are
// comments, hyphenated words count as their parts, and a word with a
// character outside the alphabet is left out. With `lowerCaseOnly`, words
// with a capital (names, abbreviations) are left out too.
std::vector<std::vector<int>> wordsOf(Language language, const std::string& bytes,
                                      bool lowerCaseOnly) {
    const std::u32string text = decode(bytes);
    std::vector<std::vector<int>> words;
    std::u32string word;
    bool comment = false;
    auto flush = [&] {
        std::vector<int> symbols;
        bool fits = !word.empty();
        for (char32_t c : word) {
            const int s = symbolOf(language, c);
            const bool capital = (c >= U'A' && c <= U'Z') || isCyrillicCapital(c);
            if (s == kNoSymbol || (lowerCaseOnly && capital)) {
                fits = false;
                break;
            }
            symbols.push_back(s);
        }
        // A lone apostrophe or one at an edge is a quotation mark, not a letter.
        if (fits && language != Language::Russian &&
            (symbols.front() == apostropheSymbol(language) ||
             symbols.back() == apostropheSymbol(language))) {
            fits = false;
        }
        if (fits) {
            words.push_back(std::move(symbols));
        }
        word.clear();
    };
    bool lineStart = true;
    for (char32_t c : text) {
        if (lineStart && c == U'#') {
            comment = true;
        }
        lineStart = c == U'\n';
        if (comment) {
            comment = c != U'\n';
            continue;
        }
        if (isSpace(c) || c == U'-') {
            flush();
        } else {
            word.push_back(c);
        }
    }
    flush();
    return words;
}

std::vector<std::string> tokensOf(const std::string& text) {
    std::vector<std::string> tokens;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t begin = text.find_first_not_of(" \t\r\n", at);
        if (begin == std::string::npos) {
            break;
        }
        const std::size_t end = std::min(text.find_first_of(" \t\r\n", begin), text.size());
        tokens.push_back(text.substr(begin, end - begin));
        at = end;
    }
    return tokens;
}

// The text of `first` with the words of `second` that it lacks after it,
// each once, one a line.
std::string withWordsItLacks(const std::string& first, const std::string& second) {
    std::vector<std::string> known = tokensOf(first);
    std::sort(known.begin(), known.end());
    std::set<std::string> added;
    std::string merged = first;
    merged += '\n';
    for (const std::string& word : tokensOf(second)) {
        if (!std::binary_search(known.begin(), known.end(), word) && added.insert(word).second) {
            merged += word;
            merged += '\n';
        }
    }
    return merged;
}

// Letter trigrams with interpolated Witten-Bell smoothing: each order mixes
// in the next lower one by how many different letters followed its context.
class TrigramModel {
public:
    explicit TrigramModel(Language language)
        : n_(symbolCount(language)), edge_(edgeSymbol(language)), tri_(n_ * n_ * n_), bi_(n_ * n_),
          uni_(n_) {}

    void add(const std::vector<int>& word) {
        int a = edge_;
        int b = edge_;
        auto step = [&](int c) {
            ++tri_[(a * n_ + b) * n_ + c];
            ++bi_[b * n_ + c];
            ++uni_[c];
            a = b;
            b = c;
        };
        for (int s : word) {
            step(s);
        }
        step(edge_);
    }

    // The cost of c after a b, in the model's units, for every a b c.
    std::vector<std::uint8_t> costs() const {
        const double total = sum(uni_, 0, n_);
        std::vector<double> pUni(n_);
        for (int c = 0; c < n_; ++c) {
            // Every symbol keeps a little weight, also one never seen.
            pUni[c] = (uni_[c] + 0.5) / (total + 0.5 * n_);
        }
        std::vector<double> pBi(n_ * n_);
        for (int b = 0; b < n_; ++b) {
            mix(bi_, b * n_, pUni.data(), pBi.data() + b * n_);
        }
        std::vector<std::uint8_t> out(n_ * n_ * n_);
        std::vector<double> pTri(n_);
        for (int a = 0; a < n_; ++a) {
            for (int b = 0; b < n_; ++b) {
                mix(tri_, (a * n_ + b) * n_, pBi.data() + b * n_, pTri.data());
                for (int c = 0; c < n_; ++c) {
                    const double cost = -std::log2(pTri[c]) * kCostUnitsPerBit;
                    out[(a * n_ + b) * n_ + c] =
                        static_cast<std::uint8_t>(std::clamp(std::lround(cost), 1L, 255L));
                }
            }
        }
        return out;
    }

private:
    static double sum(const std::vector<double>& v, int from, int count) {
        double s = 0;
        for (int i = 0; i < count; ++i) {
            s += v[from + i];
        }
        return s;
    }

    // Witten-Bell: the counts of one context, interpolated with `lower`.
    void mix(const std::vector<double>& counts, int from, const double* lower, double* out) const {
        const double total = sum(counts, from, n_);
        int types = 0;
        for (int c = 0; c < n_; ++c) {
            types += counts[from + c] > 0;
        }
        for (int c = 0; c < n_; ++c) {
            out[c] =
                total == 0 ? lower[c] : (counts[from + c] + types * lower[c]) / (total + types);
        }
    }

    int n_;
    int edge_;
    std::vector<double> tri_;
    std::vector<double> bi_;
    std::vector<double> uni_;
};

std::uint32_t pack(Language language, const std::vector<int>& word) {
    std::uint32_t packed = 0;
    for (int s : word) {
        packed = packSymbol(language, packed, s);
    }
    return packed;
}

// The lexicon: the common words, then the dictionary's short words that
// the common list lacks, sorted by their packed form.
std::map<std::uint32_t, Tier> lexiconOf(Language language,
                                        const std::vector<std::vector<int>>& dictionary,
                                        const std::vector<std::vector<int>>& common) {
    std::map<std::uint32_t, Tier> lexicon;
    for (const auto& word : dictionary) {
        if (static_cast<int>(word.size()) <= kMaxDictionaryShortWord) {
            lexicon.emplace(pack(language, word), kDictionaryTier);
        }
    }
    for (const auto& word : common) {
        if (static_cast<int>(word.size()) > kMaxPackedLength) {
            fail("a common word is longer than the lexicon holds");
        }
        lexicon[pack(language, word)] = kCommonTier;
    }
    return lexicon;
}

void writeBytes(std::ostream& out, const char* name, const std::vector<std::uint8_t>& bytes) {
    out << "const std::uint8_t " << name << "[" << bytes.size() << "] = {";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out << (i % 24 == 0 ? "\n    " : " ") << static_cast<int>(bytes[i]) << ",";
    }
    out << "\n};\n\n";
}

void writeLexicon(std::ostream& out, const char* name, const std::map<std::uint32_t, Tier>& words) {
    out << "const LexiconEntry " << name << "[" << words.size() << "] = {";
    std::size_t i = 0;
    for (const auto& [packed, tier] : words) {
        out << (i++ % 6 == 0 ? "\n    " : " ") << "{" << packed << "u, " << static_cast<int>(tier)
            << "},";
    }
    out << "\n};\nconst std::size_t " << name << "Size = " << words.size() << ";\n\n";
}

void writeAtomically(const std::string& path, const std::string& text) {
    const std::string temporary = path + ".part";
    {
        std::ofstream file(temporary, std::ios::binary);
        file << text;
        if (!file.flush()) {
            fail(std::string("cannot write ") + temporary);
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        fail(std::string("cannot write ") + path);
    }
}

// One language of a layout pair beyond the designed one: its trigrams and
// its lexicon, named after it (kUkrainianTrigramCosts, kUkrainianLexicon).
int generateOneLanguage(const std::string& name, const std::string& wordsPath,
                        const std::string& moreWordsPath, const std::string& commonPath,
                        const std::string& output) {
    Language language = Language::Ukrainian;
    std::string tableName;
    if (name == "ukrainian") {
        tableName = "Ukrainian";
    } else if (name == "belarusian") {
        language = Language::Belarusian;
        tableName = "Belarusian";
    } else {
        fail("no alphabet for the language " + name);
    }
    const std::string text = moreWordsPath.empty()
                                 ? readWhole(wordsPath)
                                 : withWordsItLacks(readWhole(wordsPath), readWhole(moreWordsPath));
    const auto words = wordsOf(language, text, false);
    const auto shortWords = wordsOf(language, text, true);
    const auto common = wordsOf(language, readWhole(commonPath), true);
    if (words.size() < 10000 || common.size() < 50) {
        fail("a word list is missing or far too short");
    }
    TrigramModel model(language);
    for (const auto& word : words) {
        model.add(word);
    }
    std::ostringstream out;
    out << "// Generated by sorviken_model_generator from " << words.size() << " " << tableName
        << " words. Do not edit.\n\n"
        << "#include \"ModelTables.h\"\n\nnamespace sorviken::detection {\n\n";
    writeBytes(out, ("k" + tableName + "TrigramCosts").c_str(), model.costs());
    writeLexicon(out, ("k" + tableName + "Lexicon").c_str(),
                 lexiconOf(language, shortWords, common));
    out << "} // namespace sorviken::detection\n";
    writeAtomically(output, out.str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 6 && std::string(argv[1]) == "--language") {
        return generateOneLanguage(argv[2], argv[3], "", argv[4], argv[5]);
    }
    if (argc == 7 && std::string(argv[1]) == "--language") {
        return generateOneLanguage(argv[2], argv[3], argv[4], argv[5], argv[6]);
    }
    if (argc != 7) {
        fail("usage: sorviken_model_generator RUSSIAN MORE_RUSSIAN ENGLISH COMMON_RUSSIAN "
             "COMMON_ENGLISH OUTPUT");
    }
    const std::string russianText = withWordsItLacks(readWhole(argv[1]), readWhole(argv[2]));
    const std::string englishText = readWhole(argv[3]);
    const auto russian = wordsOf(Language::Russian, russianText, false);
    const auto english = wordsOf(Language::English, englishText, false);
    const auto russianShort = wordsOf(Language::Russian, russianText, true);
    const auto englishShort = wordsOf(Language::English, englishText, true);
    const auto commonRussian = wordsOf(Language::Russian, readWhole(argv[4]), true);
    const auto commonEnglish = wordsOf(Language::English, readWhole(argv[5]), true);
    if (russian.size() < 10000 || english.size() < 10000) {
        fail("a word list is missing or far too short");
    }

    TrigramModel russianModel(Language::Russian);
    for (const auto& word : russian) {
        russianModel.add(word);
    }
    TrigramModel englishModel(Language::English);
    for (const auto& word : english) {
        englishModel.add(word);
    }

    std::ostringstream out;
    out << "// Generated by sorviken_model_generator from " << russian.size() << " Russian and "
        << english.size() << " English words. Do not edit.\n\n"
        << "#include \"ModelTables.h\"\n\nnamespace sorviken::detection {\n\n";
    writeBytes(out, "kRussianTrigramCosts", russianModel.costs());
    writeBytes(out, "kEnglishTrigramCosts", englishModel.costs());
    writeLexicon(out, "kRussianLexicon", lexiconOf(Language::Russian, russianShort, commonRussian));
    writeLexicon(out, "kEnglishLexicon", lexiconOf(Language::English, englishShort, commonEnglish));
    out << "} // namespace sorviken::detection\n";

    writeAtomically(argv[6], out.str());
    return 0;
}
