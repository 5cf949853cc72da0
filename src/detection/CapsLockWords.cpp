#include "CapsLockWords.h"

#include "Alphabets.h"
#include "LineJudge.h"
#include "Utf8.h"
#include "WordChoice.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sorviken::detection {

namespace {

// A word restored reads as a word where its best reading costs at most
// this for each of its characters, counted as if it were not typed as it
// stands: real words of either language cost up to about 6 bits a letter,
// names of that shape 7 and more (iscsi 7.3, mdns 8.5, ios 9.5).
constexpr int kMostCostPerLetter = bits(7);
// Beside a word restored so, a word of the same shape is restored where it
// reads as a name may: names read as no word of either language.
constexpr int kMostCostPerLetterBesideOthers = bits(12);
constexpr std::size_t kFewestLetters = 3;

bool isSmallAscii(std::uint8_t b) {
    return b >= 'a' && b <= 'z';
}
bool isCapitalAscii(std::uint8_t b) {
    return b >= 'A' && b <= 'Z';
}

bool isCapitalLetter(char32_t c) {
    return (c >= U'A' && c <= U'Z') || (c >= U'А' && c <= U'Я') || c == U'Ё';
}

char32_t otherCase(char32_t c) {
    if (c == U'ё') {
        return U'Ё';
    }
    if (c == U'Ё') {
        return U'ё';
    }
    if ((c >= U'a' && c <= U'z') || (c >= U'а' && c <= U'я')) {
        return c - 0x20;
    }
    return c + 0x20; // A..Z, А..Я
}

// Whether the character before a word, or after it, sets it apart as a
// word of a sentence: white space, a quote or a bracket, and after it the
// sentence's punctuation. Beside a digit, a slash or a dot it is a part of
// a name or a path (/usr/bIN, x86-aMD), which stays.
bool opensWord(std::string_view line, std::size_t at) {
    const char c = line[at];
    return c == ' ' || c == '\t' || c == '(' || c == '[' || c == '"' || c == '\'' ||
           line.substr(0, at + 1).ends_with("«") || line.substr(0, at + 1).ends_with("\u00A0");
}

bool closesWord(std::string_view line, std::size_t at) {
    switch (line[at]) {
    case ' ':
    case '\t':
    case '\r':
    case '\n':
    case ',':
    case '.':
    case ';':
    case ':':
    case '!':
    case '?':
    case ')':
    case ']':
    case '"':
    case '\'':
        return true;
    default:
        return line.substr(at).starts_with("»") || line.substr(at).starts_with("\u00A0");
    }
}

// Whether a small letter stands right before a capital somewhere in the
// line, as in every word typed so: the last bytes of a small letter (a..z,
// and 80..8F, 91 or B0..BF after D0 or D1) right before those of a capital
// (A..Z, and 90..AF or 81 after D0), or with the capital's lead byte or a
// key of a letter between them. Most lines have none, and
// are passed over sixteen bytes at a time; a byte of another character in
// these ranges only makes the exact look that follows run.
bool mayHoldSmallBeforeCapital(const std::uint8_t* p, std::size_t n) {
    const auto small = [](std::uint8_t b) {
        return (b >= 'a' && b <= 'z') || (b >= 0x80 && b <= 0x8F) || b == 0x91 ||
               (b >= 0xB0 && b <= 0xBF);
    };
    const auto capital = [](std::uint8_t b) {
        return (b >= 'A' && b <= 'Z') || (b >= 0x90 && b <= 0xAF) || b == 0x81;
    };
    std::size_t i = 0;
#if defined(__SSE2__)
    const auto inRange = [](__m128i x, std::uint8_t low, std::uint8_t high) {
        const __m128i shifted = _mm_sub_epi8(x, _mm_set1_epi8(static_cast<char>(low)));
        return _mm_cmpeq_epi8(_mm_min_epu8(shifted, _mm_set1_epi8(static_cast<char>(high - low))),
                              shifted);
    };
    const auto equal = [](__m128i x, std::uint8_t b) {
        return _mm_cmpeq_epi8(x, _mm_set1_epi8(static_cast<char>(b)));
    };
    // Blocks overlap by two bytes, so that a pair across a border is in one.
    for (; i + 16 <= n; i += 14) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i smalls =
            _mm_or_si128(_mm_or_si128(inRange(x, 'a', 'z'), inRange(x, 0x80, 0x8F)),
                         _mm_or_si128(equal(x, 0x91), inRange(x, 0xB0, 0xBF)));
        const __m128i capitals = _mm_or_si128(
            _mm_or_si128(inRange(x, 'A', 'Z'), inRange(x, 0x90, 0xAF)), equal(x, 0x81));
        // Between the two, the lead byte of a Cyrillic capital or a key of
        // a letter that CapsLock leaves alone (j,HSD); not a space.
        const __m128i between =
            _mm_or_si128(_mm_or_si128(_mm_or_si128(equal(x, 0xD0), equal(x, ',')),
                                      _mm_or_si128(equal(x, '.'), equal(x, ';'))),
                         _mm_or_si128(_mm_or_si128(equal(x, '\''), equal(x, '[')),
                                      _mm_or_si128(equal(x, ']'), equal(x, '`'))));
        const auto s = static_cast<unsigned>(_mm_movemask_epi8(smalls));
        const auto c = static_cast<unsigned>(_mm_movemask_epi8(capitals));
        const auto b = static_cast<unsigned>(_mm_movemask_epi8(between));
        if ((s & (c >> 1)) != 0 || (s & (b >> 1) & (c >> 2)) != 0) {
            return true;
        }
        if (i + 16 == n) {
            return false;
        }
    }
#endif
    // The bytes after the last block, one by one.
    const auto between = [](std::uint8_t b) {
        return b == 0xD0 || b == ',' || b == '.' || b == ';' || b == '\'' || b == '[' || b == ']' ||
               b == '`';
    };
    for (std::size_t k = i; k + 1 < n; ++k) {
        if (small(p[k]) &&
            (capital(p[k + 1]) || (k + 2 < n && between(p[k + 1]) && capital(p[k + 2])))) {
            return true;
        }
    }
    return false;
}

} // namespace

bool mayHoldCapsLockWord(std::string_view line) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(line.data());
    const std::size_t n = line.size();
    if (!mayHoldSmallBeforeCapital(p, n)) {
        return false;
    }
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const std::uint8_t b = p[i];
        if (isSmallAscii(b)) {
            // A capital right after it, or after one key of a letter
            // (j,HSD for Обрыв).
            const bool capitalAfter = isCapitalAscii(p[i + 1]) ||
                                      (i + 2 < n && p[i + 1] < 0x80 && isWordCharacter(p[i + 1]) &&
                                       !isLetter(p[i + 1]) && isCapitalAscii(p[i + 2]));
            if (capitalAfter && (i == 0 || !isLetter(p[i - 1]))) {
                return true;
            }
        } else if ((b == 0xD0 || b == 0xD1) && i + 3 < n) {
            // а..п are D0 B0..BF, р..я D1 80..8F, ё D1 91; the capitals
            // А..Я D0 90..AF, Ё D0 81. A Cyrillic letter before it is
            // checked again by the full reading.
            const std::uint8_t c = p[i + 1];
            const bool small = (b == 0xD0 && c >= 0xB0 && c <= 0xBF) ||
                               (b == 0xD1 && ((c >= 0x80 && c <= 0x8F) || c == 0x91));
            const bool capitalAfter =
                p[i + 2] == 0xD0 && ((p[i + 3] >= 0x90 && p[i + 3] <= 0xAF) || p[i + 3] == 0x81);
            if (small && capitalAfter) {
                return true;
            }
            ++i;
        }
    }
    return false;
}

namespace {

// A run of characters that may be a word typed with CapsLock on, and its
// restored text.
struct Candidate {
    std::size_t begin = 0; // bytes of the line
    std::size_t end = 0;
    std::size_t characters = 0;
    std::string restored;
};

// The candidate that starts at byte `at`, if one does, and where the
// characters looked at end: a run of Latin letters and the keys of
// letters between them (j,HSD for Обрыв on the US layout, whose , key
// CapsLock leaves alone), or of Cyrillic letters; its first letter small
// and every letter after it a capital, at least two of them.
std::optional<Candidate> candidateAt(std::string_view line, std::size_t& at) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(line.data());
    const auto* end = p + line.size();
    const auto decode = [&](std::size_t k) {
        if (p[k] < 0x80) {
            return std::pair<char32_t, std::size_t>{p[k], 1};
        }
        const Utf8Sequence s = readUtf8Sequence(p + k, end);
        return s.kind == Utf8Sequence::Kind::Character
                   ? std::pair<char32_t, std::size_t>{s.codePoint, s.length}
                   : std::pair<char32_t, std::size_t>{0xFFFD, 1};
    };
    const std::size_t begin = at;
    const auto [first, firstLength] = decode(at);
    // A word of capitals whose first key gives punctuation with Shift held
    // (<SKJ) is typed so with CapsLock on (Было) as with Shift (БЫЛО): it
    // stays the capitals it reads as.
    const bool latin = isEnglishLetter(first);
    const bool cyrillic = isRussianLetter(first);
    if (!latin && !cyrillic) {
        at += firstLength;
        return std::nullopt;
    }
    bool shape = !isCapitalLetter(first) && (begin == 0 || opensWord(line, begin - 1));
    std::size_t capitals = 0;
    std::size_t characters = 1;
    std::size_t k = at + firstLength;
    while (k < line.size()) {
        const auto [c, length] = decode(k);
        const bool inRun =
            latin ? (isEnglishLetter(c) || (c < 0x80 && isWordCharacter(c))) : isRussianLetter(c);
        if (!inRun) {
            break;
        }
        if (isLetter(c)) {
            shape = shape && isCapitalLetter(c);
            ++capitals;
        }
        ++characters;
        k += length;
    }
    at = k;
    if (!shape || capitals < kFewestLetters - 1 || !(k == line.size() || closesWord(line, k))) {
        return std::nullopt;
    }
    Candidate candidate{begin, k, characters, {}};
    for (std::size_t j = begin; j < k;) {
        const auto [c, length] = decode(j);
        char bytes[kMaxUtf8SequenceLength];
        candidate.restored.append(bytes, writeUtf8(isLetter(c) ? otherCase(c) : c, bytes));
        j += length;
    }
    return candidate;
}

// The cost of the candidate's best reading restored, as if none were typed
// as it stands, and whether that reading turns its first letter into
// punctuation (юЫГИЫЗФСУ for .SUBSPACE on the Russian layout: no word of
// capitals).
struct Judged {
    int cost = kImpossible;
    bool firstBecomesPunctuation = false;
};

Judged judgeCandidate(const Candidate& candidate, LineJudge& scorer) {
    // The best reading of either language, the bonus of one as typed taken
    // back: the restored word was not typed so.
    Judged judged;
    for (const RememberedReading& r : scorer.readingsOf(candidate.restored)) {
        const int cost = r.cost + (r.direction == Direction::None ? kAsTypedBonus : 0);
        if (r.cost < kImpossible && cost < judged.cost) {
            judged.cost = cost;
            judged.firstBecomesPunctuation = r.direction != Direction::None && r.convertFrom == 0;
        }
    }
    if (judged.firstBecomesPunctuation) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(candidate.restored.data());
        const Utf8Sequence s = readUtf8Sequence(p, p + candidate.restored.size());
        const char32_t first = s.kind == Utf8Sequence::Kind::Character ? s.codePoint : 0;
        judged.firstBecomesPunctuation =
            isRussianLetter(first) && !isLetter(convertCharacter(Direction::RusEng, first));
    }
    return judged;
}

// Whether the user keeps the candidate's letters as they are restored.
bool keptByTheUser(const Candidate& candidate, const UserWords* userWords) {
    if (userWords == nullptr) {
        return false;
    }
    std::vector<char32_t> letters;
    const auto* p = reinterpret_cast<const std::uint8_t*>(candidate.restored.data());
    const auto* end = p + candidate.restored.size();
    while (p < end) {
        const Utf8Sequence s = readUtf8Sequence(p, end); // written here: no stray byte
        if (isLetter(s.codePoint)) {
            letters.push_back(s.codePoint);
        }
        p += s.length;
    }
    return userWords->keeps(letters.data(), letters.size());
}

} // namespace

bool restoreCapsLockWords(std::string_view line, LineJudge& scorer, std::string& restored) {
    struct Judgement {
        Candidate candidate;
        Judged judged;
    };
    std::vector<Judgement> judgements;
    bool anyWord = false;
    for (std::size_t at = 0; at < line.size();) {
        std::optional<Candidate> candidate = candidateAt(line, at);
        if (!candidate || keptByTheUser(*candidate, scorer.userWords())) {
            continue;
        }
        const Judged judged = judgeCandidate(*candidate, scorer);
        if (judged.firstBecomesPunctuation) {
            continue;
        }
        anyWord =
            anyWord || judged.cost <= kMostCostPerLetter * static_cast<int>(candidate->characters);
        judgements.push_back({std::move(*candidate), judged});
    }
    if (!anyWord) {
        return false;
    }
    // Where one word of the line was typed so, the others of its shape
    // were too, names among them that read as no word (дЭВИД иНАТ).
    restored.assign(line);
    for (const Judgement& j : judgements) {
        const Candidate& c = j.candidate;
        if (j.judged.cost <= kMostCostPerLetterBesideOthers * static_cast<int>(c.characters)) {
            restored.replace(c.begin, c.end - c.begin, c.restored);
        }
    }
    return true;
}

} // namespace sorviken::detection
