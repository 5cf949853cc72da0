// The conversion core: each fast path beside the plain walk it is generated
// from, on the same mixed text, and each implementation of the UTF-8
// conversion. Google Benchmark prints bytes per second for each; the walk's
// figure is the reference the others are read against.
//
// The portable UTF-8 code looks each byte up, with the byte after it, in a
// compact table of 2,304 entries per direction where a vector kernel does
// most of the work, and in a table of all 65,536 pairs of bytes (256 KiB
// per direction, built at run time) where none runs. Utf8CompactTable and
// Utf8TableOfEveryPair run its byte loop over each.

#include "Implementations.h"
#include "MixedText.h"
#include "UnicodeConversion.h"
#include "Utf16ToUtf8Entries.h"
#include "Utf8.h"
#include "Utf8Conversion.h"

#include <benchmark/benchmark.h>

#include <bit>
#include <cstring>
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

// The byte-wise loop of the portable code, with the way it finds a byte's
// entry as a parameter, on text without №, which it does not take.
template <typename EntryOf>
std::size_t convertByteWise(const std::string& text, char* out, EntryOf entryOf) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto* end = p + text.size() - 1;
    char* o = out;
    Utf8Entry previous = 0;
    for (; p < end; ++p) {
        const Utf8Entry e = entryOf(p);
        const std::uint32_t keep = (previous >> 31) - 1u;
        std::memcpy(o, &e, sizeof e);
        o += utf8EntryLength(e) & keep;
        previous = e;
    }
    return static_cast<std::size_t>(o - out);
}

const std::string& mixedUtf8WithoutNumeroSign() {
    static const std::string text = [] {
        const std::string numeroSign = "№";
        const std::string& text = mixedUtf8();
        std::string t;
        for (std::size_t at = 0; at < text.size();) {
            if (text.compare(at, numeroSign.size(), numeroSign) == 0) {
                t += 'N';
                at += numeroSign.size();
            } else {
                t += text[at++];
            }
        }
        return t;
    }();
    return text;
}

void Utf8CompactTable(benchmark::State& state) {
    const std::string& text = mixedUtf8WithoutNumeroSign();
    const Utf8Entry* entries = utf8Entries(Direction::Full).entries.data();
    std::string out(3 * text.size() + 8, '\0');
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            convertByteWise(text, out.data(), [entries](const std::uint8_t* p) {
                const unsigned byte = p[0];
                const unsigned next = p[1];
                const bool pair = byte - 0xC2u <= 0xDFu - 0xC2u && (next & 0xC0u) == 0x80u;
                return entries[pair
                                   ? Utf8Entries::kPairBase + ((byte & 0x1Fu) << 6 | (next & 0x3Fu))
                                   : byte];
            }));
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}

void Utf8TableOfEveryPair(benchmark::State& state) {
    const std::string& text = mixedUtf8WithoutNumeroSign();
    static const std::vector<Utf8Entry> everyPair = [] {
        const Utf8Entries& compact = utf8Entries(Direction::Full);
        std::vector<Utf8Entry> table(256 * 256);
        for (unsigned byte = 0; byte < 256; ++byte) {
            for (unsigned next = 0; next < 256; ++next) {
                table[byte | next << 8] = compact.entries[Utf8Entries::indexOf(
                    static_cast<std::uint8_t>(byte), static_cast<std::uint8_t>(next))];
            }
        }
        return table;
    }();
    const Utf8Entry* entries = everyPair.data();
    std::string out(3 * text.size() + 8, '\0');
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            convertByteWise(text, out.data(), [entries](const std::uint8_t* p) {
                std::uint16_t pair = 0;
                std::memcpy(&pair, p, sizeof pair);
                if constexpr (std::endian::native == std::endian::big) {
                    pair = __builtin_bswap16(pair);
                }
                return entries[pair];
            }));
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}

BENCHMARK(Utf16ByWalk);
BENCHMARK(Utf16ByTable);
BENCHMARK(Utf8ByWalk);
BENCHMARK(Utf8CompactTable);
BENCHMARK(Utf8TableOfEveryPair);

// One benchmark per implementation this processor supports and direction.
const bool registered = [] {
    const std::pair<const char*, Direction> directions[] = {
        {"Full", Direction::Full}, {"EngRus", Direction::EngRus}, {"RusEng", Direction::RusEng}};
    for (const Implementation& i : implementations()) {
        if (!i.supported()) {
            continue;
        }
        for (const auto& [name, direction] : directions) {
            benchmark::RegisterBenchmark(
                (std::string("Utf8Converting/") + i.name + "/" + name).c_str(), Utf8Converting, &i,
                direction);
        }
    }
    return true;
}();

} // namespace
} // namespace sorviken

BENCHMARK_MAIN();
