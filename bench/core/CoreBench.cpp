// The conversion core: each fast path beside the plain walk it is generated
// from, on the same mixed text. Google Benchmark prints bytes per second for
// each; the walk's figure is the reference the others are read against.

#include "UnicodeConversion.h"
#include "Utf8.h"
#include "Utf8Conversion.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace sorviken {
namespace {

// About 1 MB of wrong-layout Latin, Cyrillic, punctuation and digits.
const std::u16string& mixedUtf16() {
    static const std::u16string text = [] {
        const std::u16string words[] = {u"ghbdtn", u"Rfr",    u"ltkf?",   u"руддщ",
                                        u"Цщкдв,", u"12345",  u"[jhjij].", u"Привет",
                                        u"мир!",   u"{}:<>~`", u"№3;",     u"\"Ntrcn\""};
        std::mt19937 random(11);
        std::u16string out;
        while (out.size() < 600'000) {
            out += words[random() % std::size(words)];
            out += random() % 8 == 0 ? u'\n' : u' ';
        }
        return out;
    }();
    return text;
}

std::string toUtf8(const std::u16string& text) {
    std::string out;
    char bytes[4];
    for (char16_t c : text) {
        out.append(bytes, writeUtf8(c, bytes));
    }
    return out;
}

const std::string& mixedUtf8() {
    static const std::string text = toUtf8(mixedUtf16());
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

void Utf8Converting(benchmark::State& state, CodePath path) {
    const std::string& text = mixedUtf8();
    std::string out(Utf8Converter::outputCapacity(text.size()), '\0');
    for (auto _ : state) {
        Utf8Converter converter(Direction::Full, path);
        benchmark::DoNotOptimize(converter.convert(text, out.data()));
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}

BENCHMARK(Utf16ByWalk);
BENCHMARK(Utf16ByTable);
BENCHMARK(Utf8ByWalk);
BENCHMARK_CAPTURE(Utf8Converting, Portable, CodePath::Portable);
BENCHMARK_CAPTURE(Utf8Converting, Avx2, CodePath::Avx2);
BENCHMARK_CAPTURE(Utf8Converting, Fastest, CodePath::Fastest);

} // namespace
} // namespace sorviken

BENCHMARK_MAIN();
