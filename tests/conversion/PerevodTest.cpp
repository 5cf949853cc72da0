/*
 * Runs perevod over a LineList, an in-memory line store, and compares the lines it leaves behind.
 * The flags set on the store pick the direction, and perevod rewrites the lines in place through
 * replaceLine, which counts a change and calls onChange when the line held text. The tests cover
 * the choice of direction, line counts and lengths, changes made to the store while the pass runs,
 * and random text held against convertCodePointByWalk.
 */
#include "Perevod.h"

#include "UnicodeConversion.h"
#include "Windows1251.h"
#include "conversion/LineList.h"

#include <gtest/gtest.h>

#include <random>

namespace sorviken {
namespace {

using testing::LineList;

enum class Choice { None, Full, EngRus, RusEng };

// Sets at most one flag, and none for Choice::None; a test that needs two flags at once sets them
// itself.
LineList storeWith(std::vector<std::u16string> lines, Choice choice) {
    LineList store(std::move(lines));
    store.all = choice == Choice::Full;
    store.engRus = choice == Choice::EngRus;
    store.rusEng = choice == Choice::RusEng;
    return store;
}

struct LineCase {
    Choice choice;
    std::u16string in;
    std::u16string out;
};

TEST(Perevod, ConvertsLinesInTheChosenDirection) {
    // The comma stands in both key columns, so its result shows the direction: Full takes its
    // English row and gives б, RusEng takes its Russian row and gives a question mark.
    const LineCase cases[] = {
        {Choice::EngRus, u"ghbdtn", u"привет"},
        {Choice::RusEng, u"руддщ", u"hello"},
        {Choice::EngRus, u"Ghbdtn", u"Привет"},
        {Choice::Full, u"ghbdtn, руддщ", u"приветб hello"},
        {Choice::RusEng, u"Руддщ, Цщкдв!", u"Hello? World!"},
        {Choice::EngRus, u"ghbdtn руддщ 123", u"привет руддщ 123"},
        {Choice::RusEng, u"ghbdtn руддщ 123", u"ghbdtn hello 123"},
        {Choice::None, u"Ghbdtn, Руддщ", u"Ghbdtn, Руддщ"},
        {Choice::EngRus, u"{}:\"<>~`", u"ХЪЖЭБЮЁё"},
        {Choice::EngRus, u"", u""},
    };
    for (const auto& c : cases) {
        LineList store = storeWith({c.in}, c.choice);
        perevod(store);
        ASSERT_EQ(store.lines.size(), 1u);
        EXPECT_EQ(store.lines[0], c.out);
    }
}

// Had rusEng won, either store would read "ghbdtn hello".
TEST(Perevod, FullCheckBoxWinsOverTheRadioButtonsAndEngRusOverRusEng) {
    LineList store({u"ghbdtn руддщ"});
    store.all = true;
    store.rusEng = true;
    perevod(store);
    EXPECT_EQ(store.lines[0], u"привет hello");

    LineList both({u"ghbdtn руддщ"});
    both.engRus = true;
    both.rusEng = true;
    perevod(both);
    EXPECT_EQ(both.lines[0], u"привет руддщ");
}

TEST(Perevod, KeepsTheNumberOfLinesAndEveryLength) {
    LineList store = storeWith({u"Ntrcn", u"", u"  ", u"Ёжик в тумане.", u"\t№1"}, Choice::Full);
    perevod(store);
    const std::vector<std::u16string> expected = {u"Текст", u"", u"  ", u"~;br d nevfytю", u"\t#1"};
    EXPECT_EQ(store.lines, expected);
}

TEST(Perevod, ConvertsALineLongerThan4096CharactersWhole) {
    std::u16string in;
    std::u16string out;
    // 5000 times 7 characters make one line of 35000.
    for (int i = 0; i < 5000; ++i) {
        in += u"Ghbdtn ";
        out += u"Привет ";
    }
    LineList store = storeWith({in}, Choice::EngRus);
    perevod(store);
    EXPECT_EQ(store.lines[0].size(), in.size());
    EXPECT_EQ(store.lines[0], out);
}

TEST(Perevod, AnEmptyStoreDoesNothing) {
    LineList store = storeWith({}, Choice::Full);
    perevod(store);
    EXPECT_TRUE(store.lines.empty());
    EXPECT_EQ(store.changeEvents, 0);
}

// A line is written back even when its text stays the same, so the two lines with text count and
// the empty one does not.
TEST(Perevod, EveryLineWithTextRaisesOneChangeAlsoWithNoDirection) {
    LineList store = storeWith({u"abc", u"", u"abc"}, Choice::None);
    perevod(store);
    EXPECT_EQ(store.changeEvents, 2);
}

TEST(Perevod, AChangeHandlerThatEmptiesTheStoreLeavesItEmpty) {
    // The window's start-up hint: the first change empties the text area, so
    // the rest of the pass reads empty lines and writes nowhere.
    LineList store = storeWith({u"Введите желаемый текст...", u"...или скопируйте"}, Choice::Full);
    int handlerRuns = 0;
    store.onChange = [&] {
        if (handlerRuns++ == 0) {
            store.lines.clear();
        }
    };
    perevod(store);
    EXPECT_TRUE(store.lines.empty());
    // A second run would mean that a write after the clearing still found a line with text.
    EXPECT_EQ(handlerRuns, 1);
}

TEST(Perevod, LinesAddedDuringThePassAreNotVisited) {
    LineList store = storeWith({u"ghbdtn"}, Choice::EngRus);
    // A pass that asked for the line count again at each step would convert the added line, add
    // another and never end.
    store.onChange = [&] { store.lines.push_back(u"ghbdtn"); };
    perevod(store);
    const std::vector<std::u16string> expected = {u"привет", u"ghbdtn"};
    EXPECT_EQ(store.lines, expected);
}

} // namespace
} // namespace sorviken

namespace sorviken {
namespace {

// Random lines drawn from every Windows-1251 character, a few characters
// without a byte and stray surrogates: the pass must agree with the walk
// applied to each character on its own.
TEST(Perevod, AgreesWithTheWalkCharacterByCharacterOnRandomText) {
    std::u16string alphabet;
    for (int byte = 0; byte < 256; ++byte) {
        // Bytes without a character are left out, and so is the line feed, which separates lines
        // and does not belong inside one.
        if (const auto c = fromWindows1251(static_cast<std::uint8_t>(byte)); c && *c != u'\n') {
            alphabet += *c;
        }
    }
    alphabet += u"ßȹ漢\xD800\xDFFF\uFFFD";
    // The fixed seed gives the same lines on each run, so a failure can be repeated.
    std::mt19937 random(20261222);
    for (Direction d : kAllDirections) {
        std::vector<std::u16string> lines(50);
        for (auto& line : lines) {
            line.resize(random() % 300);
            for (auto& c : line) {
                c = alphabet[random() % alphabet.size()];
            }
        }
        LineList store(lines);
        store.all = d == Direction::Full;
        store.engRus = d == Direction::EngRus;
        store.rusEng = d == Direction::RusEng;
        perevod(store);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            ASSERT_EQ(store.lines[i].size(), lines[i].size());
            for (std::size_t j = 0; j < lines[i].size(); ++j) {
                const char16_t c = lines[i][j];
                // A surrogate on its own is no character, so it is expected back unchanged instead
                // of being put through the walk.
                const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
                const char32_t expected = surrogate ? c : convertCodePointByWalk(d, c);
                ASSERT_EQ(char32_t(store.lines[i][j]), expected) << "line " << i << " at " << j;
            }
        }
    }
}

} // namespace
} // namespace sorviken
