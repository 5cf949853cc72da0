// The automatic direction measured: its accuracy on a test set made from
// the Russian message catalogues that Debian packages install (English
// source strings and their Russian translations, which the language model
// never saw), mistyped key by key on the US and Russian layouts; the same
// for the layout pairs us,ua and us,by, from the Ukrainian and Belarusian
// catalogues (coreutils, grep, glib, GTK and others ship them), typed
// through each pair's walk; then the speed and memory of sorviken-convert
// --auto against --full and cat on the same text, round after round, and
// its start-up against --full's, and each pair's speed against its
// explicit direction.
//
//   detection_benchmark [--size MB] [--rounds N] [--catalogue FILE.mo]...
//                       [--keep-text FILE]
//
// With DETECTION_BENCHMARK_SHOW_WRONG set in the environment, it prints
// every sentence that did not come back, with its group. --keep-text
// leaves the text that the speed is measured on in FILE, for a profiler.

#include "AutomaticDirection.h"
#include "AutomaticStream.h"
#include "BuiltInLayouts.h"
#include "LanguagePair.h"
#include "Median.h"
#include "MessageCatalogue.h"
#include "ModelTables.h"
#include "TestSet.h"
#include "UnicodeConversion.h"
#include "Utf8.h"
#include "Utf8Conversion.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace sorviken;
using namespace sorviken::bench;

// Catalogues of packages that a Debian system with the project's tools has;
// those missing are skipped.
const char* const kCatalogues[] = {"coreutils",
                                   "dpkg",
                                   "apt",
                                   "bash",
                                   "tar",
                                   "diffutils",
                                   "findutils",
                                   "grep",
                                   "sed",
                                   "libc",
                                   "make",
                                   "glib20",
                                   "gtk30",
                                   "wget",
                                   "gettext-tools",
                                   "gnupg2",
                                   "git",
                                   "binutils",
                                   "bfd",
                                   "gas",
                                   "ld",
                                   "shadow",
                                   "xfce4-settings",
                                   "mousepad",
                                   "featherpad",
                                   "gtk30-properties",
                                   "appstream",
                                   "psql-15"};

std::u32string decodeUtf8(const std::string& text);

struct Score {
    std::size_t right = 0;
    std::size_t total = 0;
    double percent() const { return total ? 100.0 * right / total : 0; }
};

std::vector<std::string> wordsOf(const std::string& text) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at <= text.size()) {
        const std::size_t space = std::min(text.find(' ', at), text.size());
        words.push_back(text.substr(at, space - at));
        at = space + 1;
    }
    return words;
}

std::size_t letterCount(const std::string& word) {
    std::size_t letters = 0;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const auto c = static_cast<unsigned char>(word[i]);
        letters += ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') || c == 0xD0 || c == 0xD1;
    }
    return letters;
}

void scoreWords(const std::string& meant, const std::string& got, Score& words) {
    const auto expected = wordsOf(meant);
    const auto actual = wordsOf(got);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (letterCount(expected[i]) >= 4) {
            ++words.total;
            words.right += i < actual.size() && actual[i] == expected[i];
        }
    }
}

// A sentence that did not come back, and the group it is of.
struct WrongCase {
    const char* group;
    const TestCase* c;
};

Score scoreSentences(const std::vector<TestCase>& cases,
                     const std::function<std::string(const std::string&)>& convert,
                     Score* words = nullptr, std::vector<WrongCase>* wrong = nullptr,
                     const char* group = "") {
    Score score;
    for (const TestCase& c : cases) {
        const std::string got = convert(c.typed);
        ++score.total;
        if (got == c.meant) {
            ++score.right;
        } else if (wrong) {
            wrong->push_back({group, &c});
        }
        if (words) {
            scoreWords(c.meant, got, *words);
        }
    }
    return score;
}

// Whether the meant text can come back at all: each of its characters is
// the typed one or what one of the two directions makes of it. The core
// converts a capital through its small letter, so Ж typed for : comes back
// as ; and no choice of directions gives back the colon.
// A word typed with CapsLock on comes back with its case inverted, before
// or after its layout: the letter of the other case counts too.
char32_t otherCase(char32_t c) {
    if ((c >= U'a' && c <= U'z') || (c >= U'а' && c <= U'я')) {
        return c - 0x20;
    }
    if ((c >= U'A' && c <= U'Z') || (c >= U'А' && c <= U'Я')) {
        return c + 0x20;
    }
    return c == U'ё' ? U'Ё' : c == U'Ё' ? U'ё' : c;
}

bool reachable(const std::string& typedText, const std::string& meantText,
               const detection::LanguagePair& pair = detection::LanguagePair::designed()) {
    const std::u32string typed = decodeUtf8(typedText);
    const std::u32string meant = decodeUtf8(meantText);
    if (typed.size() != meant.size()) {
        return false;
    }
    for (std::size_t i = 0; i < typed.size(); ++i) {
        bool comesBack = false;
        for (const char32_t t : {typed[i], otherCase(typed[i])}) {
            comesBack = comesBack || meant[i] == t ||
                        meant[i] == pair.convert(Direction::EngRus, t) ||
                        meant[i] == pair.convert(Direction::RusEng, t);
        }
        if (!comesBack) {
            return false;
        }
    }
    return true;
}

Score reachableShare(const std::vector<TestCase>& cases,
                     const detection::LanguagePair& pair = detection::LanguagePair::designed()) {
    Score score;
    for (const TestCase& c : cases) {
        ++score.total;
        score.right += reachable(c.typed, c.meant, pair);
    }
    return score;
}

// The same for the words of four letters or more that scoreWords counts:
// a word typed key by key has as many characters as the word meant, so the
// typed sentence's words stand where the meant one's do.
void addReachableWords(const std::vector<TestCase>& cases, Score& words,
                       const detection::LanguagePair& pair = detection::LanguagePair::designed()) {
    for (const TestCase& c : cases) {
        const auto meant = wordsOf(c.meant);
        const auto typed = wordsOf(c.typed);
        for (std::size_t i = 0; i < meant.size(); ++i) {
            if (letterCount(meant[i]) >= 4) {
                ++words.total;
                words.right += i < typed.size() && reachable(typed[i], meant[i], pair);
            }
        }
    }
}

// The goal is met against what can come back at all: a sentence whose
// meant text no choice of directions gives (see reachable) counts for none.
void printLine(const char* what, const Score& automatic, const Score& full, double goal,
               const Score& canComeBack) {
    const double ofReachable =
        canComeBack.right ? 100.0 * automatic.right / canComeBack.right : 100.0;
    std::printf("  %-46s %6.2f%%  (%zu of %zu; %.2f%% of the reachable, goal %.1f%%; --full "
                "%.2f%%, reachable %.2f%%)%s\n",
                what, automatic.percent(), automatic.right, automatic.total, ofReachable, goal,
                full.percent(), canComeBack.percent(), ofReachable >= goal ? "" : "  BELOW GOAL");
}

std::u32string decodeUtf8(const std::string& text) {
    std::u32string out;
    const auto* p = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const Utf8Sequence s = readUtf8Sequence(p, end);
        out.push_back(s.kind == Utf8Sequence::Kind::Character ? s.codePoint : U'\uFFFD');
        p += s.kind == Utf8Sequence::Kind::Character ? s.length : 1;
    }
    return out;
}

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "detection_benchmark: %s: %s\n", what.c_str(), std::strerror(errno));
    std::exit(1);
}

struct Run {
    double seconds = 0;
    long peakKilobytes = 0;
};

// One program from `input` to /dev/null, under GNU time for its peak memory
// where a file for it is given; without, alone, so that its time is its own.
Run runProgram(const std::vector<std::string>& command, const std::string& input,
               const std::filesystem::path& peakFile = {}) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) {
        fail("fork");
    }
    if (child == 0) {
        const int in = open(input.c_str(), O_RDONLY);
        const int out = open("/dev/null", O_WRONLY);
        dup2(in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        std::vector<std::string> arguments;
        if (!peakFile.empty()) {
            arguments = {"/usr/bin/time", "--quiet", "-f", "%M", "-o", peakFile.string()};
        }
        arguments.insert(arguments.end(), command.begin(), command.end());
        std::vector<char*> argv;
        for (auto& a : arguments) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    Run run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "detection_benchmark: %s failed (status %d)\n", command[0].c_str(),
                     WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        std::exit(1);
    }
    if (!peakFile.empty()) {
        std::ifstream(peakFile) >> run.peakKilobytes;
    }
    return run;
}

// The messages of the catalogues of kCatalogues in one language's folder
// that this system has.
std::vector<Message> messagesOfLanguage(const char* locale, std::size_t& catalogueCount) {
    std::vector<Message> messages;
    catalogueCount = 0;
    for (const char* name : kCatalogues) {
        const std::filesystem::path path = std::filesystem::path("/usr/share/locale") / locale /
                                           "LC_MESSAGES" / (std::string(name) + ".mo");
        if (std::filesystem::exists(path)) {
            auto more = readMessageCatalogue(path);
            messages.insert(messages.end(), more.begin(), more.end());
            ++catalogueCount;
        }
    }
    return messages;
}

double secondsToJudge(const std::string& text, const detection::LanguagePair& pair, int rounds) {
    std::vector<double> seconds;
    for (int r = 0; r < rounds; ++r) {
        detection::AutomaticStream stream(nullptr, pair);
        std::string out;
        out.reserve(2 * 65536);
        const auto start = std::chrono::steady_clock::now();
        for (std::size_t at = 0; at < text.size(); at += 65536) {
            out.clear();
            stream.convert(std::string_view(text).substr(at, 65536), out);
        }
        stream.finish(out);
        seconds.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return median(seconds);
}

// One layout pair with a model: its accuracy on its language's catalogues,
// its model's size and the judgement's speed on its typed text beside the
// designed pair's on the same number of bytes of its own.
void measurePair(const char* layout, const char* locale, const char* language,
                 const std::string& designedText, int rounds) {
    const std::optional<detection::LanguagePair> found =
        detection::LanguagePair::forLayouts(*builtInLayoutPair("us", layout));
    const detection::LanguagePair& pair = *found;
    std::size_t catalogueCount = 0;
    const std::vector<Message> messages = messagesOfLanguage(locale, catalogueCount);
    const PairTestSet set = buildPairTestSet(messages, pair);
    std::printf("\nus,%s: %zu catalogues of %s, %zu messages, %zu used\n", layout, catalogueCount,
                locale, messages.size(), set.englishCorrect.size());
    if (set.englishCorrect.empty()) {
        std::printf("  none installed: nothing to measure\n");
        return;
    }
    const auto automatic = [&](const std::string& t) {
        return detection::convertAutomatically(t, nullptr, pair);
    };
    const auto full = [&](const std::string& t) {
        return typeThroughPair(t, pair, Direction::Full);
    };
    const std::string name(language);
    std::vector<WrongCase> wrong;
    printLine((name + " typed on the English layout").c_str(),
              scoreSentences(set.cyrillicMistyped, automatic, nullptr, &wrong, "mistyped"),
              scoreSentences(set.cyrillicMistyped, full), 98.5,
              reachableShare(set.cyrillicMistyped, pair));
    printLine(("English typed on the " + name + " layout").c_str(),
              scoreSentences(set.englishMistyped, automatic, nullptr, &wrong, "english"),
              scoreSentences(set.englishMistyped, full), 99,
              reachableShare(set.englishMistyped, pair));
    printLine((name + " typed as meant, unchanged").c_str(),
              scoreSentences(set.cyrillicCorrect, automatic, nullptr, &wrong, "correct"),
              scoreSentences(set.cyrillicCorrect, full), 99.8,
              reachableShare(set.cyrillicCorrect, pair));
    printLine("English typed as meant, unchanged",
              scoreSentences(set.englishCorrect, automatic, nullptr, &wrong, "english-correct"),
              scoreSentences(set.englishCorrect, full), 99.8,
              reachableShare(set.englishCorrect, pair));
    printLine((name + " with Latin terms, " + name + " mistyped").c_str(),
              scoreSentences(set.withLatin, automatic, nullptr, &wrong, "latin-terms"),
              scoreSentences(set.withLatin, full), 95, reachableShare(set.withLatin, pair));
    if (std::getenv("DETECTION_BENCHMARK_SHOW_WRONG")) {
        for (const WrongCase& w : wrong) {
            std::printf("  %s%s\n    typed %s\n    meant %s\n    got   %s\n", w.group,
                        reachable(w.c->typed, w.c->meant, pair) ? "" : " (cannot come back)",
                        w.c->typed.c_str(), w.c->meant.c_str(), automatic(w.c->typed).c_str());
        }
    }
    std::string block;
    for (const auto* group : {&set.cyrillicMistyped, &set.englishMistyped, &set.cyrillicCorrect,
                              &set.englishCorrect, &set.withLatin}) {
        for (const TestCase& c : *group) {
            block += c.typed + "\n";
        }
    }
    std::string text;
    while (text.size() < designedText.size()) {
        text += block;
    }
    const double pairSeconds = secondsToJudge(text, pair, rounds);
    const double designedSeconds =
        secondsToJudge(designedText, detection::LanguagePair::designed(), rounds);
    std::printf("  the judgement alone, in this process: %.0f MB/s (the designed pair's on "
                "%.0f MB of its own text: %.0f MB/s; %.2f x its time)\n",
                static_cast<double>(text.size()) / 1e6 / pairSeconds,
                static_cast<double>(designedText.size()) / 1e6,
                static_cast<double>(designedText.size()) / 1e6 / designedSeconds,
                pairSeconds / designedSeconds * static_cast<double>(designedText.size()) /
                    static_cast<double>(text.size()));
}

} // namespace

int main(int argc, char** argv) {
    double sizeMegabytes = 100;
    int rounds = 5;
    std::vector<std::filesystem::path> catalogues;
    std::filesystem::path keptText;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--size" && i + 1 < argc) {
            sizeMegabytes = std::atof(argv[++i]);
        } else if (a == "--rounds" && i + 1 < argc) {
            rounds = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--catalogue" && i + 1 < argc) {
            catalogues.emplace_back(argv[++i]);
        } else if (a == "--keep-text" && i + 1 < argc) {
            keptText = argv[++i];
        } else {
            std::fprintf(stderr, "usage: detection_benchmark [--size MB] [--rounds N] "
                                 "[--catalogue FILE.mo]... [--keep-text FILE]\n");
            return 2;
        }
    }
    if (catalogues.empty()) {
        for (const char* name : kCatalogues) {
            const std::filesystem::path path =
                std::filesystem::path("/usr/share/locale/ru/LC_MESSAGES") /
                (std::string(name) + ".mo");
            if (std::filesystem::exists(path)) {
                catalogues.push_back(path);
            }
        }
    }
    std::vector<Message> messages;
    std::printf("Test set from %zu catalogues:", catalogues.size());
    for (const auto& path : catalogues) {
        auto more = readMessageCatalogue(path);
        std::printf(" %s", path.stem().c_str());
        messages.insert(messages.end(), more.begin(), more.end());
    }
    const TestSet set = buildTestSet(messages);
    std::printf("\n%zu messages, %zu used\n\n", messages.size(), set.englishMistyped.size());
    if (set.englishMistyped.empty()) {
        std::fprintf(stderr, "detection_benchmark: no messages to test with\n");
        return 1;
    }

    const auto automatic = [](const std::string& t) { return detection::convertAutomatically(t); };
    const auto full = [](const std::string& t) { return convertUtf8(Direction::Full, t); };
    Score words;
    Score fullWords;
    std::vector<WrongCase> wrong;
    std::printf("Accuracy of --auto, whole sentences:\n");
    printLine("Russian typed on the English layout",
              scoreSentences(set.russianMistyped, automatic, &words, &wrong, "russian"),
              scoreSentences(set.russianMistyped, full, &fullWords), 98.5,
              reachableShare(set.russianMistyped));
    printLine("English typed on the Russian layout",
              scoreSentences(set.englishMistyped, automatic, &words, &wrong, "english"),
              scoreSentences(set.englishMistyped, full, &fullWords), 99,
              reachableShare(set.englishMistyped));
    printLine("Russian typed as meant, unchanged",
              scoreSentences(set.russianCorrect, automatic, nullptr, &wrong, "russian-correct"),
              scoreSentences(set.russianCorrect, full), 99.8, reachableShare(set.russianCorrect));
    printLine("English typed as meant, unchanged",
              scoreSentences(set.englishCorrect, automatic, nullptr, &wrong, "english-correct"),
              scoreSentences(set.englishCorrect, full), 99.8, reachableShare(set.englishCorrect));
    printLine("Russian with Latin terms, Russian mistyped",
              scoreSentences(set.russianWithLatin, automatic, &words, &wrong, "latin-terms"),
              scoreSentences(set.russianWithLatin, full, &fullWords), 95,
              reachableShare(set.russianWithLatin));
    Score reachableWords;
    for (const auto* group : {&set.russianMistyped, &set.englishMistyped, &set.russianWithLatin}) {
        addReachableWords(*group, reachableWords);
    }
    printLine("Words of four letters or more (mistyped sets)", words, fullWords, 99.5,
              reachableWords);
    std::printf("Patterns:\n");
    printLine("Words written short, typed as meant",
              scoreSentences(set.abbreviationsCorrect, automatic, nullptr, &wrong, "abbreviations"),
              scoreSentences(set.abbreviationsCorrect, full), 99.8,
              reachableShare(set.abbreviationsCorrect));
    printLine("Words written short, mistyped",
              scoreSentences(set.abbreviationsMistyped, automatic, nullptr, &wrong,
                             "abbreviations-mistyped"),
              scoreSentences(set.abbreviationsMistyped, full), 95,
              reachableShare(set.abbreviationsMistyped));
    printLine("Russian abbreviations in capitals, mistyped",
              scoreSentences(set.capitalAbbreviationsMistyped, automatic, nullptr, &wrong,
                             "capital-abbreviations"),
              scoreSentences(set.capitalAbbreviationsMistyped, full), 95,
              reachableShare(set.capitalAbbreviationsMistyped));
    printLine("Words typed with CapsLock on, restored",
              scoreSentences(set.capsLock, automatic, nullptr, &wrong, "capslock"),
              scoreSentences(set.capsLock, full), 99, reachableShare(set.capsLock));
    std::printf("\nModels of the layout pairs: Ukrainian %zu bytes, Belarusian %zu bytes\n",
                sizeof(detection::kUkrainianTrigramCosts) +
                    detection::kUkrainianLexiconSize * sizeof(detection::LexiconEntry),
                sizeof(detection::kBelarusianTrigramCosts) +
                    detection::kBelarusianLexiconSize * sizeof(detection::LexiconEntry));
    if (std::getenv("DETECTION_BENCHMARK_SHOW_WRONG")) {
        // Each with its group, and whether it can come back at all (see
        // reachable), so that the failures can be sorted by cause.
        for (const WrongCase& w : wrong) {
            std::printf("  %s%s\n    typed %s\n    meant %s\n    got   %s\n", w.group,
                        reachable(w.c->typed, w.c->meant) ? "" : " (cannot come back)",
                        w.c->typed.c_str(), w.c->meant.c_str(), automatic(w.c->typed).c_str());
        }
    }

    // The text for speed: every typed sentence of the set, a line each,
    // repeated to the size asked for.
    std::string block;
    for (const auto* group : {&set.russianMistyped, &set.englishMistyped, &set.russianCorrect,
                              &set.englishCorrect, &set.russianWithLatin}) {
        for (const TestCase& c : *group) {
            block += c.typed + "\n";
        }
    }
    char scratchTemplate[] = "/tmp/detection-benchmark-XXXXXX";
    if (!mkdtemp(scratchTemplate)) {
        fail("mkdtemp");
    }
    const std::filesystem::path scratch = scratchTemplate;
    const std::string input = (scratch / "text").string();
    const auto bytes = static_cast<std::size_t>(sizeMegabytes * 1e6);
    {
        std::ofstream out(input, std::ios::binary);
        for (std::size_t written = 0; written < bytes; written += block.size()) {
            out << block;
        }
    }
    const double megabytes = static_cast<double>(std::filesystem::file_size(input)) / 1e6;

    std::printf("\nModel: %zu bytes of tables (trigrams %zu, lexicon %zu)\n",
                sizeof(detection::kRussianTrigramCosts) + sizeof(detection::kEnglishTrigramCosts) +
                    (detection::kRussianLexiconSize + detection::kEnglishLexiconSize) *
                        sizeof(detection::LexiconEntry),
                sizeof(detection::kRussianTrigramCosts) + sizeof(detection::kEnglishTrigramCosts),
                (detection::kRussianLexiconSize + detection::kEnglishLexiconSize) *
                    sizeof(detection::LexiconEntry));

    // The core alone, in this process.
    {
        std::vector<double> seconds;
        std::ifstream in(input, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (int r = 0; r < rounds; ++r) {
            detection::AutomaticStream stream;
            std::string out;
            out.reserve(2 * 65536);
            const auto start = std::chrono::steady_clock::now();
            for (std::size_t at = 0; at < text.size(); at += 65536) {
                out.clear();
                stream.convert(std::string_view(text).substr(at, 65536), out);
            }
            stream.finish(out);
            seconds.push_back(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        std::printf("The judgement alone, in this process: %.0f MB/s\n",
                    megabytes / median(seconds));
        // The layout pairs with a model, each beside the designed pair on
        // as many bytes (at most 20 MB: they judge every line in full).
        const std::string designedText = text.substr(0, std::min<std::size_t>(text.size(), 20e6));
        measurePair("ua", "uk", "Ukrainian", designedText, rounds);
        measurePair("by", "be", "Belarusian", designedText, rounds);
    }

    const std::string program = SORVIKEN_CONVERT_PROGRAM;
    const std::vector<std::pair<std::string, std::vector<std::string>>> commands = {
        {"sorviken-convert --auto", {program, "--auto"}},
        {"sorviken-convert --full", {program, "--full"}},
        {"cat", {"/bin/cat"}},
    };
    std::vector<std::vector<double>> seconds(commands.size());
    std::vector<long> peaks(commands.size());
    for (int r = 0; r < rounds; ++r) {
        for (std::size_t c = 0; c < commands.size(); ++c) {
            const Run run = runProgram(commands[c].second, input, scratch / "peak");
            seconds[c].push_back(run.seconds);
            peaks[c] = std::max(peaks[c], run.peakKilobytes);
        }
    }
    std::printf("\n%.0f MB of the test set's typed text, median of %d rounds:\n", megabytes,
                rounds);
    for (std::size_t c = 0; c < commands.size(); ++c) {
        const double s = median(seconds[c]);
        std::printf("  %-26s %7.3f s  %6.0f MB/s  peak %6.1f MB  (%.2f x --full's time)\n",
                    commands[c].first.c_str(), s, megabytes / s, peaks[c] / 1024.0,
                    s / median(seconds[1]));
    }

    // Start-up: an empty input, many times, each program alone; what cat
    // takes is what starting any program here costs.
    const std::string empty = (scratch / "empty").string();
    std::ofstream(empty).close();
    std::vector<std::vector<double>> starts(commands.size());
    for (int r = 0; r < 100; ++r) {
        for (std::size_t c = 0; c < commands.size(); ++c) {
            starts[c].push_back(runProgram(commands[c].second, empty).seconds);
        }
    }
    const double catStart = median(starts.back());
    for (std::size_t c = 0; c < commands.size(); ++c) {
        const double s = median(starts[c]);
        std::printf("  start-up of %-26s %.2f ms (%.2f ms more than cat's)\n",
                    commands[c].first.c_str(), s * 1e3, (s - catStart) * 1e3);
    }
    if (!keptText.empty()) {
        std::filesystem::copy_file(input, keptText,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    std::filesystem::remove_all(scratch);
    return 0;
}
