// The UTF-8 kernels called directly, held to what Kernel.h promises: each
// reads only its own bytes, stops between characters, writes no more than
// three bytes for each byte it read (and stores no further than the slack
// beyond), and writes exactly what the walk makes of the bytes it read.

#include "Kernel.h"
#include "Utf8.h"
#include "Utf8Conversion.h"
#include "conversion/EveryImplementation.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace sorviken {
namespace {

// `filler` over and over, to at least `size` bytes.
std::string repeatedTo(const std::string& filler, std::size_t size) {
    std::string text;
    while (text.size() < size) {
        text += filler;
    }
    return text;
}

class Utf8Kernel : public EveryWay {
protected:
    void SetUp() override {
        EveryWay::SetUp();
        if (!IsSkipped() && implementation().utf8 == nullptr) {
            GTEST_SKIP() << implementation().name << " has no kernel";
        }
    }

    // Runs the kernel once over `text`, from a copy of exactly its size, so
    // that the sanitized build catches any read beyond it, and checks the
    // promises. Returns the bytes read.
    std::size_t checkKernelOn(const std::string& text) {
        const std::size_t size = text.size();
        const auto in = std::make_unique<std::uint8_t[]>(size);
        std::copy(text.begin(), text.end(), in.get());
        const std::size_t room = 3 * size + kKernelOutputSlack;
        constexpr char kUntouched = '\x5A';
        std::vector<char> out(room + 64, kUntouched);

        const Utf8KernelResult result =
            implementation().utf8(direction(), in.get(), in.get() + size, out.data());
        const std::size_t read = static_cast<std::size_t>(result.read - in.get());
        const std::size_t written = static_cast<std::size_t>(result.written - out.data());
        EXPECT_LE(read, size);
        EXPECT_LE(written, 3 * read);
        for (std::size_t i = room; i < out.size(); ++i) {
            EXPECT_EQ(out[i], kUntouched) << "stored at " << i << " beyond the room";
        }
        // Stopping between characters, it wrote what the walk makes of
        // what it read.
        const std::string prefix = text.substr(0, read);
        EXPECT_EQ(std::string(out.data(), written), convertUtf8ByWalk(direction(), prefix))
            << "read " << read << " of " << size;
        return read;
    }

    // Checks the kernel on `filler` repeated to 300 bytes, with `inserted`
    // put in at every place of the first blocks in turn; stops at the first
    // place that fails.
    void checkInsertedAtEveryPlace(const std::string& filler, const std::string& inserted) {
        const std::string base = repeatedTo(filler, 300);
        for (std::size_t at = 0; at < 140; ++at) {
            std::string text = base;
            text.insert(at, inserted);
            checkKernelOn(text);
            if (HasFailure()) {
                ADD_FAILURE() << "inserted " << inserted << " at " << at << " in " << filler;
                return;
            }
        }
    }
};
SORVIKEN_EVERY_WAY(Utf8Kernel);

std::string utf8(char32_t c) {
    char bytes[kMaxUtf8SequenceLength];
    return std::string(bytes, writeUtf8(c, bytes));
}

TEST_P(Utf8Kernel, KeepsItsPromisesOnRandomText) {
    // Fragments that write none, one, two or three bytes each, and those
    // that no direction changes, cut or whole, in random order.
    const std::string fragments[] = {
        "a",        "Z",        "[",         "#",           "#",        "@",
        " ",        "7",        utf8(U'п'),  utf8(U'Ж'),    utf8(U'ё'), utf8(U'Ё'),
        utf8(U'№'), utf8(U'—'), utf8(U'漢'), utf8(0x1F600), "\xD0",     "\xD1",
        "\xE2\x84", "\x80",     "\xFF",      "ghbdtn",      "руддщ",    "##",
        utf8(U'і'), // a pair that no key converts: two bytes in every direction
    };
    std::mt19937 random(3);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(fragments) - 1);
    for (int round = 0; round < 400; ++round) {
        std::string text;
        const int pieces = std::uniform_int_distribution<int>(20, 200)(random);
        for (int i = 0; i < pieces; ++i) {
            text += fragments[pick(random)];
        }
        checkKernelOn(text);
        if (HasFailure()) {
            FAIL() << "round " << round;
        }
    }
}

TEST_P(Utf8Kernel, NumeroSignsAndHashesInEveryPlaceOfABlock) {
    // # and № at every place of the first blocks, alone and in runs, amid
    // letters that change into two bytes or into one.
    const std::string numero = utf8(U'№');
    for (const std::string filler : {"ghbdtn ", "руддщ ", "a"}) {
        for (const std::string& mark : {std::string("#"), std::string("###"), numero,
                                        std::string("#").append(numero).append("#")}) {
            checkInsertedAtEveryPlace(filler, mark);
            if (HasFailure()) {
                return;
            }
        }
    }
}

TEST_P(Utf8Kernel, TextOfOneScriptWithAnotherCharacterInEveryPlaceOfABlock) {
    // Runs of one script, whose bytes all write one byte or none (pairs
    // becoming ASCII), or all one or two (letters becoming pairs), with
    // pairs at even and at odd places; one character of another kind,
    // inserted at every place of the first blocks, makes its block a mixed
    // one, or cuts a pair at the block's end. A pair that stays two bytes
    // (і, which no key converts) makes a block of pairs that become ASCII
    // write two bytes for one character.
    for (const std::string filler : {"ghbdtn ", "руддщ ", "привет, мир. ", "п", "z", "Ёж"}) {
        checkKernelOn(repeatedTo(filler, 300));
        for (const std::string& other : {std::string("a"), utf8(U'п'), std::string("\xD0"),
                                         std::string("."), utf8(U'漢'), utf8(U'і')}) {
            checkInsertedAtEveryPlace(filler, other);
            if (HasFailure()) {
                return;
            }
        }
    }
}

TEST_P(Utf8Kernel, OtherCharactersFromE2InEveryPlaceOfABlock) {
    // Characters that begin with E2 as № does, some with its second byte
    // too (™, ℃), write themselves; beside # and №, where the first byte of
    // the № that # becomes is found together with the E2 of the text, and a
    // # followed by the last two bytes of № is no №.
    const std::string numero = utf8(U'№');
    for (const std::string filler : {"ghbdtn ", "руддщ "}) {
        for (const std::string& other :
             {utf8(U'—'), utf8(U'™'), utf8(U'℃'), "#" + utf8(U'—'), utf8(U'™') + "#",
              utf8(U'—') + numero, numero + utf8(U'℃') + "#", std::string("\xE2#"),
              std::string("#\x84\x96")}) {
            checkInsertedAtEveryPlace(filler, other);
            if (HasFailure()) {
                return;
            }
        }
    }
}

TEST_P(Utf8Kernel, IllFormedBytesInEveryPlaceOfABlock) {
    // Lead bytes without their continuation, a stray continuation after a
    // pair, № cut short or with a wrong last byte, where they cut a block
    // or are cut by its end: each byte of them writes itself, and its
    // neighbours convert.
    for (const std::string filler : {"ghbdtn ", "руддщ "}) {
        for (const std::string& bad :
             {std::string("\xD0"), std::string("\xD1\xD1"), std::string("\xD0\x80\x80"),
              std::string("\xE2\x84"), std::string("\xE2\x84\x84\x96"),
              std::string("\xE2\xE2\x84\x96"), std::string("\x84\x96"), std::string("\xF0\x9F\x98"),
              std::string("\xC0\xAF")}) {
            checkInsertedAtEveryPlace(filler, bad);
            if (HasFailure()) {
                return;
            }
        }
    }
}

TEST_P(Utf8Kernel, EveryLengthEndsBetweenCharacters) {
    // Texts of every length around a few blocks, whose last bytes hold a
    // pair, №, # or ill-formed bytes: the last block the kernel takes may
    // cut a character that it then writes whole, and it reads on to the
    // character's end, no further than the text.
    const std::string numero = utf8(U'№');
    for (const std::string& filler : {std::string("руддщ "), std::string("ghbdtn "),
                                      "#" + numero + "п", std::string("\xD0#\xE2\x84")}) {
        const std::string text = repeatedTo(filler, 300);
        for (std::size_t size = 0; size <= 260; ++size) {
            checkKernelOn(text.substr(0, size));
            if (HasFailure()) {
                FAIL() << "size " << size << " of " << filler;
            }
        }
    }
}

} // namespace
} // namespace sorviken
