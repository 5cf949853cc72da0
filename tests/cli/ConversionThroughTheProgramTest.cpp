// What sorviken-convert writes for what it reads, run as a real process:
// the core's cases, both encodings, line ends, chunk borders and bytes that
// are not UTF-8.

#include "RunProgram.h"

#include "Filter.h"
#include "Utf8.h"
#include "Utf8Conversion.h"
#include "WalkToWindows1251Bytes.h"

#include <gtest/gtest.h>

#include <string>

namespace sorviken::testing {
namespace {

// Feeds text to the program in a fixed direction and compares the bytes that come back. Most tests
// go through expectConverted(), which takes one option and standard input; those that need files
// or a named encoding call runProgram() directly. Two tests take their expected output from the
// core in this process, convertUtf8ByWalk() for UTF-8 and byteTable() for Windows-1251, so there
// the program is held to the core and not to written text. Inputs for the border tests are sized
// from cli::kChunkSize and follow it if it changes.
std::string utf8(char32_t c) {
    char bytes[kMaxUtf8SequenceLength];
    return std::string(bytes, writeUtf8(c, bytes));
}

// Standard error must stay empty as well, so a warning beside correct output fails the test.
void expectConverted(const std::string& option, const std::string& in, const std::string& out) {
    const Outcome outcome = runProgram({option}, in);
    EXPECT_EQ(outcome.exitStatus, 0) << option << " " << in;
    EXPECT_EQ(outcome.output, out) << option << " " << in;
    EXPECT_EQ(outcome.errors, "") << option << " " << in;
}

TEST(ConversionThroughTheProgram, WordsTypedOnTheWrongLayout) {
    expectConverted("--eng-rus", "ghbdtn\n", "привет\n");
    expectConverted("--rus-eng", "руддщ\n", "hello\n");
    expectConverted("--eng-rus", "Ghbdtn Vbh!\n", "Привет Мир!\n");
    // One --full run converts both ways. The comma is a key like any other here and becomes б; no
    // judgement spares it as punctuation.
    expectConverted("--full", "ghbdtn, руддщ\n", "приветб hello\n");
}

TEST(ConversionThroughTheProgram, TheKeysThatDifferInEachDirection) {
    // The seven characters in both columns, capitals that fold to
    // punctuation, Ё and №, and characters without a row.
    const std::string in = "\" , . / : ; ? б @ Q Й Х Ъ Э Ж Б Ю { Ё ё ~ # № 7 - ß";
    // Read the four strings position by position. The comma gives б under --full and --eng-rus but
    // ? under --rus-eng. --full does not always undo itself: { becomes Х, while Х becomes [. The
    // last three characters come out unchanged in each direction.
    expectConverted("--full", in, "@ б ю . ^ ж , , \" Й Q [ ] ' ; , . Х ~ ` Ё № # 7 - ß");
    expectConverted("--eng-rus", in, "Э б ю . Ж ж , б \" Й Й Х Ъ Э Ж Б Ю Х Ё ё Ё № № 7 - ß");
    expectConverted("--rus-eng", in, "@ ? / | ^ $ & , @ Q Q [ ] ' ; , . { ~ ` ~ # # 7 - ß");
}

TEST(ConversionThroughTheProgram, LineEndsAndAMissingFinalNewlineAreKept) {
    expectConverted("--eng-rus", "ghbdtn\r\nvbh\rltkj\n\n\r\n\nrjytw",
                    "привет\r\nмир\rдело\n\n\r\n\nконец");
    expectConverted("--rus-eng", "", "");
}

TEST(ConversionThroughTheProgram, EveryCharacterOfTheBasicPlaneAsTheCoreConvertsIt) {
    // Some 190 KB, so the program's chunk borders fall inside characters.
    std::string text;
    // Starts at U+0000, so a zero byte must pass through too. Surrogates are left out because
    // UTF-8 has no form for them. That leaves 128 characters of one byte, 1,920 of two and 61,440
    // of three, 188,288 bytes in all.
    for (char32_t c = 0; c < 0x10000; ++c) {
        if (c < 0xD800 || c > 0xDFFF)
            text += utf8(c);
    }
    for (Direction d : {Direction::Full, Direction::EngRus, Direction::RusEng}) {
        const char* option = d == Direction::Full     ? "--full"
                             : d == Direction::EngRus ? "--eng-rus"
                                                      : "--rus-eng";
        const Outcome outcome = runProgram({option}, text);
        EXPECT_EQ(outcome.exitStatus, 0);
        EXPECT_TRUE(outcome.output == convertUtf8ByWalk(d, text)) << option;
    }
}

TEST(ConversionThroughTheProgram, ACyrillicLetterSplitAcrossTheChunkBorder) {
    // р is D1 80, № is E2 84 96: each starts one byte before the border.
    const std::string before(cli::kChunkSize - 1, '1');
    expectConverted("--rus-eng", before + "руддщ", before + "hello");
    expectConverted("--rus-eng", before + "№1", before + "#1");
    // One byte less of filler moves the split: № was cut as E2 | 84 96 above and is cut as E2 84 |
    // 96 here. The 1 after it shows that reading resumes at the right byte.
    const std::string twoBefore(cli::kChunkSize - 2, '1');
    expectConverted("--rus-eng", twoBefore + "№1", twoBefore + "#1");

    ScratchDirectory scratch;
    const auto file = scratch.file("border", before + "Руддщ");
    const Outcome named = runProgram({"--rus-eng", file.string()});
    EXPECT_EQ(named.output, before + "Hello");
}

TEST(ConversionThroughTheProgram, FilesAreReadInOrderAsOneStream) {
    ScratchDirectory scratch;
    // The first file ends inside р (D1 80), the second completes it.
    const auto first = scratch.file("first", "ру\xD1");
    const auto second = scratch.file("second", "\x80 ");
    // "-" stands for standard input, read here after the two files. Joined, the three pieces are
    // "рур дд", which gives "heh ll".
    const Outcome outcome = runProgram({"--rus-eng", first.string(), second.string(), "-"}, "дд");
    EXPECT_EQ(outcome.exitStatus, 0);
    EXPECT_EQ(outcome.output, "heh ll");
}

TEST(ConversionThroughTheProgram, BytesThatAreNotUtf8ComeOutAsTheyWentIn) {
    // Besides overlong forms, a surrogate and a value above U+10FFFF, the list ends in sequences
    // cut short after one, two and three bytes. The last is followed directly by q in the first
    // line, and that q must still become й and not be taken as part of the sequence.
    const std::string illFormed = "\xC0\xAF \xE0\x80\xAF \xED\xA0\x80 \xF4\x90\x80\x80 \x80\xBF "
                                  "\xC1 \xF5 \xFF \xD0 \xE2\x84 \xF0\x9F\x98";
    expectConverted("--full", "q" + illFormed + "q\n" + illFormed,
                    "й" + illFormed + "й\n" + illFormed);
    // Cut short at the very end of the input.
    expectConverted("--rus-eng", "руддщ\xD1", "hello\xD1");
    expectConverted("--eng-rus", "q\xF0\x9F\x98", "й\xF0\x9F\x98");
}

TEST(ConversionThroughTheProgram, Windows1251BytesConvertAsTheByteTablesSay) {
    std::string every;
    for (int byte = 0; byte < 256; ++byte)
        every += static_cast<char>(byte);
    for (Direction d : {Direction::Full, Direction::EngRus, Direction::RusEng}) {
        const char* option = d == Direction::Full     ? "--full"
                             : d == Direction::EngRus ? "--eng-rus"
                                                      : "--rus-eng";
        std::string expected;
        // The unsigned type matters: as a plain char, bytes from 0x80 up could be negative and
        // index before the table.
        for (unsigned char c : every)
            expected += static_cast<char>(byteTable(d)[c]);
        for (const char* name : {"windows-1251", "CP1251"}) {
            const Outcome outcome = runProgram({option, "--encoding", name}, every);
            EXPECT_EQ(outcome.exitStatus, 0);
            EXPECT_EQ(outcome.output, expected) << option << " " << name;
        }
    }
    // ghbdtn -> привет, as Windows-1251 bytes.
    EXPECT_EQ(runProgram({"--encoding=windows-1251", "--eng-rus"}, "ghbdtn").output,
              "\xEF\xF0\xE8\xE2\xE5\xF2");
}

TEST(ConversionThroughTheProgram, Utf8IsTheDefaultAndCanBeNamed) {
    for (const char* name : {"utf-8", "UTF8"}) {
        EXPECT_EQ(runProgram({"--eng-rus", "--encoding", name}, "ghbdtn").output, "привет");
    }
}

} // namespace
} // namespace sorviken::testing
