/*
 * Checks which pair of languages follows from the session's layouts, and that the fix then
 * converts by that pair. A null pair means that the designed one stays in use. Layouts are
 * recognised by code or by description, so each way is tested with the other field left empty. The
 * last test puts the chosen pair into a FixRequest and converts both a selection and the text
 * before the caret.
 */
#include "SessionLanguagePair.h"

#include "FixConversion.h"
#include "FixRequests.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace sorviken::desktop {
namespace {

// The description stays empty, so the layout can be known only by its code.
SessionLayouts layoutsOf(const std::vector<std::string>& codes) {
    SessionLayouts session;
    for (const std::string& code : codes) {
        session.layouts.push_back({code, ""});
    }
    return session;
}

TEST(SessionLanguagePairTest, TheSessionsUkrainianOrBelarusianBesideUs) {
    struct Case {
        std::vector<std::string> codes;
        const char* pair; // "": the designed pair
    };
    // The pair is written with "us" first, whatever the session's order: {"ua", "us"} gives
    // "us,ua". A variant in brackets is left out, so "ua(winkeys)" counts as "ua".
    const Case cases[] = {
        {{"us", "ua"}, "us,ua"},
        {{"ua", "us"}, "us,ua"},
        {{"by", "us"}, "us,by"},
        {{"us", "ua(winkeys)"}, "us,ua"},
        // A Russian layout keeps the designed pair, whatever else there is.
        {{"us", "ru"}, ""},
        {{"us", "ru", "ua"}, ""},
        // Without a US layout, or a layout with a model, nothing else.
        {{"de", "ua"}, ""},
        {{"us", "gr"}, ""},
        {{"us"}, ""},
        {{}, ""},
    };
    for (const Case& c : cases) {
        const auto pair = sessionLanguagePair(layoutsOf(c.codes));
        // A null pair is turned into an empty string, which is how the table writes the designed
        // pair, and is never dereferenced.
        EXPECT_EQ(pair ? pair->layouts() : std::string(), c.pair)
            << ::testing::PrintToString(c.codes);
    }
    // Layouts that could not be learned at all give the same answer as an empty list.
    EXPECT_EQ(sessionLanguagePair(std::nullopt), nullptr);
}

// sway names its layouts by their descriptions only.
TEST(SessionLanguagePairTest, KnowsTheLayoutsByTheirDescriptions) {
    // The reverse of layoutsOf: the code is empty and only the description is given.
    const auto named = [](std::vector<std::string> descriptions) {
        SessionLayouts session;
        for (std::string& description : descriptions) {
            session.layouts.push_back({"", std::move(description)});
        }
        return sessionLanguagePair(session);
    };
    const auto ukrainian = named({"English (US)", "Ukrainian"});
    ASSERT_NE(ukrainian, nullptr);
    EXPECT_EQ(ukrainian->layouts(), "us,ua");
    const auto belarusian = named({"Belarusian", "English (US)"});
    ASSERT_NE(belarusian, nullptr);
    EXPECT_EQ(belarusian->layouts(), "us,by");
    EXPECT_EQ(named({"English (US)", "Russian", "Ukrainian"}), nullptr);
    EXPECT_EQ(named({"German", "Ukrainian"}), nullptr);
}

// The fix converts through the session's pair: the Ukrainian keys, not
// the Russian ones, whichever way it is asked.
TEST(SessionLanguagePairTest, TheFixConvertsByTheSessionsPair) {
    FixRequest automaticRequest = automatic();
    automaticRequest.pair = sessionLanguagePair(layoutsOf({"us", "ua"}));
    ASSERT_NE(automaticRequest.pair, nullptr);
    // The "s" key tells the pairs apart: it types "і" on the Ukrainian layout and "ы" on the
    // Russian one, so the Russian keys would give "привыт".
    EXPECT_EQ(replacementOfSelection(automaticRequest, "ghbdsn"), "привіт");

    // Despite its name, the direction only says which side of the pair to convert from: EngRus
    // goes from the Latin keys to Ukrainian here, and RusEng goes back.
    FixRequest given = inDirection(Direction::EngRus);
    given.pair = automaticRequest.pair;
    EXPECT_EQ(replacementOfSelection(given, "ghbdsn"), "привіт");
    given.direction = Direction::RusEng;
    EXPECT_EQ(replacementOfSelection(given, "привіт"), "ghbdsn");

    // Only the last word is taken. "Я кажу" before it is already Cyrillic and must not be part of
    // the original, which is the text to be replaced.
    const auto beforeCaret = replacementBeforeCaret(automaticRequest, "Я кажу ghbdsn");
    ASSERT_TRUE(beforeCaret);
    EXPECT_EQ(beforeCaret->original, "ghbdsn");
    EXPECT_EQ(beforeCaret->replacement, "привіт");
    // The request was left at RusEng above and has to be turned back before Latin text is
    // converted again.
    given.direction = Direction::EngRus;
    const auto inDirectionBeforeCaret = replacementBeforeCaret(given, "Я кажу ghbdsn");
    ASSERT_TRUE(inDirectionBeforeCaret);
    EXPECT_EQ(inDirectionBeforeCaret->replacement, "привіт");
}

} // namespace
} // namespace sorviken::desktop
