// The conversion core: each fast path beside the plain walk it is generated
// from, on the same mixed text, and each implementation of the UTF-8
// conversion. Google Benchmark prints bytes per second for each; the walk's
// figure is the reference the others are read against.
//
// The portable UTF-8 code looks each byte up, with the byte after it, in a
// compact table of 2,304 entries per direction where a vector kernel does
// most of the work, and in a table of all 65,536 pairs of bytes (256 KiB
// per direction, built at run time) where none runs. Utf8CompactTable and
// Utf8TableOfEveryPair run its loop (Utf8PortableLoop.h) over each.

#include "Implementations.h"
#include "Median.h"
#include "MixedText.h"
#include "UnicodeConversion.h"
#include "Utf16ToUtf8Entries.h"
#include "Utf8.h"
#include "Utf8Conversion.h"
#include "Utf8PortableLoop.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace sorviken {
namespace {

// About 1 MB of the benchmarks' mixed text.
const std::string& mixedUtf8() {
    static const std::string text = bench::mixedText(1'000'000);
    return text;
}

const std::u16string& mixedUtf16() {
    static const std::u16string text = [] {
        std::u16string out;
        const std::string& utf8 = mixedUtf8();
        const auto* p = reinterpret_cast<const std::uint8_t*>(utf8.data());
        const auto* end = p + utf8.size();
        while (p < end) {
            const Utf8Sequence s = readUtf8Sequence(p, end);
            out += static_cast<char16_t>(s.codePoint); // the text has no characters beyond U+FFFF
            p += s.length;
        }
        return out;
    }();
    return text;
}

void Utf16ByWalk(benchmark::State& state) {
    std::u16string text = mixedUtf16();
    for (auto _ : state) {
        for (char16_t& c : text) {
            c = static_cast<char16_t>(convertCodePointByWalk(Direction::Full, c));
        }
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(state.iterations() * text.size() * sizeof(char16_t));
}

void Utf16ByTable(benchmark::State& state) {
    std::u16string text = mixedUtf16();
    for (auto _ : state) {
        convertUtf16(Direction::Full, text);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(state.iterations() * text.size() * sizeof(char16_t));
}

void Utf8ByWalk(benchmark::State& state) {
    const std::string& text = mixedUtf8();
    for (auto _ : state) {
        benchmark::DoNotOptimize(convertUtf8ByWalk(Direction::Full, text));
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}

void Utf8Converting(benchmark::State& state, const Implementation* implementation,
                    Direction direction) {
    const std::string& text = mixedUtf8();
    std::string out(Utf8Converter::outputCapacity(text.size()), '\0');
    for (auto _ : state) {
        Utf8Converter converter(direction, *implementation);
        benchmark::DoNotOptimize(converter.convert(text, out.data()));
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}

// The portable code's loop as Utf8Conversion.cpp runs it, with each of its
// two forms of the table.
template <typename EntryAt> void Utf8Portably(benchmark::State& state, EntryAt entryAt) {
    const std::string& text = mixedUtf8();
    std::string out(Utf8Converter::outputCapacity(text.size()), '\0');
    const auto* begin = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto* end = begin + text.size();
    for (auto _ : state) {
        const std::uint8_t* p = begin;
        char* o = out.data();
        portable::convertPortably(Direction::Full, entryAt, p, end, end, o);
        benchmark::DoNotOptimize(o);
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}

void Utf8CompactTable(benchmark::State& state) {
    Utf8Portably(state, portable::CompactEntries{utf8Entries(Direction::Full).entries.data()});
}

void Utf8TableOfEveryPair(benchmark::State& state) {
    Utf8Portably(state,
                 portable::EntriesOfEveryPair{portable::entriesOfEveryPair(Direction::Full)});
}

BENCHMARK(Utf16ByWalk);
BENCHMARK(Utf16ByTable);
BENCHMARK(Utf8ByWalk);
BENCHMARK(Utf8CompactTable);
BENCHMARK(Utf8TableOfEveryPair);

const std::pair<const char*, Direction> kDirections[] = {
    {"Full", Direction::Full}, {"EngRus", Direction::EngRus}, {"RusEng", Direction::RusEng}};

std::string convertingName(const Implementation& i, const char* direction) {
    return std::string("Utf8Converting/") + i.name + "/" + direction;
}

// One benchmark per implementation this processor supports and direction.
const bool registered = [] {
    for (const Implementation& i : implementations()) {
        if (!i.supported()) {
            continue;
        }
        for (const auto& [name, direction] : kDirections) {
            benchmark::RegisterBenchmark(convertingName(i, name).c_str(), Utf8Converting, &i,
                                         direction);
        }
    }
    return true;
}();

// Google Benchmark's report, and after it each implementation against the
// next one of the list (AVX-512 against AVX2, AVX2 against the portable
// code) in each direction: the ratio of the speeds' medians over the
// repetitions, and of the fastest repetitions, which a busy machine
// disturbs least (--benchmark_repetitions=N for more than one).
class ReporterWithRatios : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // With --benchmark_report_aggregates_only only the aggregates come,
        // and the median stands for the repetitions.
        for (const Run& run : runs) {
            const auto rate = run.counters.find("bytes_per_second");
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if ((run.run_type == Run::RT_Iteration || median) && rate != run.counters.end()) {
                (median ? medians_ : speeds_)[run.run_name.function_name].push_back(
                    rate->second.value);
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto list = implementations();
        std::printf("\nUTF-8 conversion, speed against the next implementation "
                    "(medians; fastest repetitions):\n");
        for (std::size_t k = 0; k + 1 < list.size(); ++k) {
            for (const auto& [name, direction] : kDirections) {
                const std::map<std::string, std::vector<double>>& speeds =
                    speeds_.empty() ? medians_ : speeds_;
                const auto faster = speeds.find(convertingName(list[k], name));
                const auto slower = speeds.find(convertingName(list[k + 1], name));
                if (faster == speeds.end() || slower == speeds.end()) {
                    continue;
                }
                std::printf("  %-8s %-6s against %-8s %5.2fx", list[k].name, name, list[k + 1].name,
                            bench::median(faster->second) / bench::median(slower->second));
                if (!speeds_.empty()) {
                    std::printf("; %5.2fx", fastest(faster->second) / fastest(slower->second));
                }
                std::printf("\n");
            }
        }
    }

private:
    static double fastest(const std::vector<double>& values) {
        return *std::max_element(values.begin(), values.end());
    }

    std::map<std::string, std::vector<double>> speeds_;  // of each repetition
    std::map<std::string, std::vector<double>> medians_; // where only aggregates come
};

} // namespace
} // namespace sorviken

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    sorviken::ReporterWithRatios reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
