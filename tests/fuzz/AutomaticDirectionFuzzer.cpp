// The automatic direction on any input: chunk borders change nothing, the
// judge that remembers words judges as the plain one, every character
// written is the typed one or what --eng-rus or --rus-eng makes of it (in
// its other case where CapsLock was on), the
// quick judge of lines of remembered words judges as the plain one, and
// the trailing run of mistyped words is the end of the converted line.
// A layout pair with a language model (us,ua or us,by) keeps the same
// promises of its stream and its judges, through its own walk.

#include "AutomaticDirection.h"
#include "AutomaticStream.h"
#include "BuiltInLayouts.h"
#include "FuzzInput.h"
#include "LanguagePair.h"
#include "LineJudge.h"
#include "QuickLineJudge.h"

#include <array>
#include <vector>

using namespace sorviken;
using namespace sorviken::detection;
using namespace sorviken::fuzz;

namespace {

std::string convertInChunks(std::string_view text, const std::vector<std::uint8_t>& sizes,
                            const LanguagePair& pair = LanguagePair::designed()) {
    AutomaticStream stream(nullptr, pair);
    std::string out;
    std::size_t at = 0;
    for (std::size_t i = 0; !sizes.empty() && at < text.size(); ++i) {
        // A size of 0 is taken as 1, so the input always runs out.
        const std::string_view chunk =
            text.substr(at, std::max<std::size_t>(1, sizes[i % sizes.size()]));
        stream.convert(chunk, out);
        at += chunk.size();
    }
    stream.convert(text.substr(at), out);
    stream.finish(out);
    return out;
}

std::vector<Utf8Sequence> sequencesOf(std::string_view text) {
    std::vector<Utf8Sequence> sequences;
    const auto* p = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        Utf8Sequence s = readUtf8Sequence(p, end);
        if (s.kind != Utf8Sequence::Kind::Character) {
            s = {s.kind, 1, 0x110000u + *p}; // a byte stands for itself
        }
        sequences.push_back(s);
        p += s.length;
    }
    return sequences;
}

// A letter's other case; any other character itself.
char32_t otherCase(char32_t c) {
    if ((c >= U'a' && c <= U'z') || (c >= U'а' && c <= U'я')) {
        return c - 0x20;
    }
    if ((c >= U'A' && c <= U'Z') || (c >= U'А' && c <= U'Я')) {
        return c + 0x20;
    }
    return c == U'ё' ? U'Ё' : c == U'Ё' ? U'ё' : c;
}

// Each character of `out` is the one of `in` at its place, or its
// conversion by one of the two directions; a letter of a word typed with
// CapsLock on may come in its other case, before or after conversion.
bool writesOnlyWhatTheDirectionsWould(std::string_view in, std::string_view out,
                                      const LanguagePair* pair = nullptr) {
    const auto typed = sequencesOf(in);
    const auto written = sequencesOf(out);
    if (typed.size() != written.size()) {
        return false;
    }
    for (std::size_t i = 0; i < typed.size(); ++i) {
        const char32_t t = typed[i].codePoint;
        const char32_t w = written[i].codePoint;
        const bool character = typed[i].kind == Utf8Sequence::Kind::Character;
        bool allowed = w == t;
        if (pair != nullptr) {
            // No CapsLock restoring on a layout pair: its walk alone.
            allowed = allowed || (character && (w == pair->convert(Direction::EngRus, t) ||
                                                w == pair->convert(Direction::RusEng, t)));
        }
        for (const char32_t c : {t, otherCase(t)}) {
            allowed = allowed || (pair == nullptr && character &&
                                  (w == c || w == convertCodePointByWalk(Direction::EngRus, c) ||
                                   w == convertCodePointByWalk(Direction::RusEng, c)));
        }
        if (!allowed) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    std::vector<std::uint8_t> sizes(input.takeByte() % 8);
    for (auto& s : sizes)
        s = input.takeByte();
    const std::string_view text = input.rest();

    const std::string whole = convertAutomatically(text);
    check(convertInChunks(text, sizes) == whole, "chunk borders change nothing", "stream");
    check(writesOnlyWhatTheDirectionsWould(text, whole),
          "every character is the typed one or a direction's conversion of it", "stream");

    LineJudge remembering(LineJudge::Memory::RememberWords);
    LineJudge plain(LineJudge::Memory::ScoreEveryWord);
    LineJudge scorer(LineJudge::Memory::RememberWords);
    QuickLineJudge quick(scorer);
    forEachLine(text, [&](std::string_view line) {
        std::string fast;
        std::string reference;
        remembering.judge(line);
        remembering.writeConverted(fast);
        plain.judge(line);
        plain.writeConverted(reference);
        check(fast == reference, "remembered words are judged as anew", "judge");
        // Twice, the second time from the words remembered the first.
        for (int round = 0; round < 2; ++round) {
            if (quick.judge(line)) {
                std::string quickly;
                quick.writeConverted(quickly);
                check(quickly == reference, "the quick judge judges as the plain one", "judge");
            }
        }
    });

    // A layout pair, chosen by the text's length.
    static const std::array<LanguagePair, 2> pairs = {
        *LanguagePair::forLayouts(*builtInLayoutPair("us", "ua")),
        *LanguagePair::forLayouts(*builtInLayoutPair("us", "by"))};
    const LanguagePair& pair = pairs[text.size() % 2];
    const std::string byPair = convertAutomatically(text, nullptr, pair);
    check(convertInChunks(text, sizes, pair) == byPair, "chunk borders change nothing on a pair",
          "pair");
    check(writesOnlyWhatTheDirectionsWould(text, byPair, &pair),
          "every character is the typed one or the pair's walk of it", "pair");
    LineJudge pairRemembering(LineJudge::Memory::RememberWords, nullptr, pair);
    LineJudge pairPlain(LineJudge::Memory::ScoreEveryWord, nullptr, pair);
    forEachLine(text, [&](std::string_view line) {
        std::string fast;
        std::string reference;
        pairRemembering.judge(line);
        pairRemembering.writeConverted(fast);
        pairPlain.judge(line);
        pairPlain.writeConverted(reference);
        check(fast == reference, "remembered words are judged as anew on a pair", "pair");
    });

    // The caret at the end of the text: the run found is the end of the
    // last line, and what it becomes ends that line as the whole judgement
    // converts it.
    const std::size_t lastLine = text.find_last_of('\n');
    const std::string_view line =
        text.substr(lastLine == std::string_view::npos ? 0 : lastLine + 1);
    if (line.size() <= AutomaticStream::kLongestSegment) {
        if (const auto run = findTrailingMistypedRun(line)) {
            check(run->byteOffset < line.size() &&
                      characterCountOf(line.substr(run->byteOffset)) == run->characterCount,
                  "the run reaches the end of the line", "caret");
            check(convertAutomatically(line).ends_with(run->replacement),
                  "the run ends the line as converted", "caret");
        }
    }
    return 0;
}
