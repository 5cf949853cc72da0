/*
 * Runs switchLayoutAfterFix against a fake list of layouts and checks which one is active
 * afterwards, then drives endFix once for each outcome. State passes from one press to the next
 * through RememberedFix: the call stores the layout that was active in layoutBefore of the fix
 * passed last, and a later call gets that fix as its previous one. The order of the calls
 * therefore matters, and a test that leaves out the first press has to fill in the remembered
 * layout by hand.
 */
#include "LayoutSwitch.h"

#include "FakeKeyboardLayouts.h"
#include "FixEnd.h"

#include <gtest/gtest.h>

#include <memory>

namespace sorviken::desktop {
namespace {

const SessionLayout kUs{"us", "English (US)"};
const SessionLayout kRu{"ru", "Russian"};

TEST(LayoutSwitchTest, AFixSwitchesToTheTextsLayoutAndASecondPressSwitchesBack) {
    // The number is the index of the active layout: 1, so English, with Russian at 0.
    FakeKeyboardLayouts layouts({kRu, kUs}, 1);
    RememberedFix fix("ghbdtn vbh", "привет мир", "window 1");
    switchLayoutAfterFix(layouts, std::nullopt, fix);
    EXPECT_EQ(layouts.active(), 0u);
    ASSERT_TRUE(fix.layoutBefore);
    EXPECT_EQ(fix.layoutBefore->index, 1u);
    EXPECT_EQ(fix.layoutBefore->name, "us");

    RememberedFix undo("привет мир", "ghbdtn vbh", "window 1");
    // The undo swaps the two texts of the fix and names the same window, which makes it a second
    // press. The layout comes from fix.layoutBefore, index 1, so the fix from the first call has
    // to be handed in here.
    switchLayoutAfterFix(layouts, fix, undo);
    EXPECT_EQ(layouts.active(), 1u);
    // A third press is a second press of the second: Russian again.
    RememberedFix again("ghbdtn vbh", "привет мир", "window 1");
    switchLayoutAfterFix(layouts, undo, again);
    EXPECT_EQ(layouts.active(), 0u);
}

TEST(LayoutSwitchTest, ASecondPressPutsBackTheLayoutOfBeforeEvenWhereTheTextSaysOtherwise) {
    // Typed on the Russian layout by mistake, as "ghbdtn" in Latin letters
    // (a Latin layout active, the user switched meanwhile): the layout of
    // before comes back, whatever the text is.
    FakeKeyboardLayouts layouts({kUs, kRu, {"de", "German"}}, 2);
    // German, index 2, is active here and gets remembered. The undo must end at 2; ending at 0,
    // the US layout, would mean that the text had decided.
    RememberedFix fix("ghbdtn", "привет", "w");
    switchLayoutAfterFix(layouts, std::nullopt, fix);
    EXPECT_EQ(layouts.active(), 1u);
    RememberedFix undo("привет", "ghbdtn", "w");
    switchLayoutAfterFix(layouts, fix, undo);
    EXPECT_EQ(layouts.active(), 2u);
}

TEST(LayoutSwitchTest, ASecondPressAfterTheLayoutsChangedGoesByTheText) {
    FakeKeyboardLayouts layouts({kRu, kUs}, 0);
    // The remembered layout is "us" at index 0, but index 0 now holds Russian. Index and name no
    // longer agree, so the memory is passed over and the Latin text leads to "us" at 1.
    RememberedFix previous("ghbdtn", "привет", "w", std::nullopt, RememberedLayout{0, "us"});
    RememberedFix undo("привет", "ghbdtn", "w");
    switchLayoutAfterFix(layouts, previous, undo);
    EXPECT_EQ(layouts.active(), 1u);
}

TEST(LayoutSwitchTest, TheSameTextInAnotherWindowIsANewFix) {
    FakeKeyboardLayouts layouts({kUs, kRu}, 1);
    // The texts are swapped as in a second press and only the window differs. Were the window
    // ignored, index 0 would be activated and the list below would hold a 0.
    RememberedFix previous("руддщ", "hello", "window 1", std::nullopt, RememberedLayout{0, "us"});
    RememberedFix fix("hello", "руддщ", "window 2");
    switchLayoutAfterFix(layouts, previous, fix);
    EXPECT_EQ(layouts.activated, std::vector<std::size_t>{})
        << "Russian is active already; the layout remembered is another window's";
}

TEST(LayoutSwitchTest, LeavesTheLayoutAloneWhereNothingChangedOrNothingCanBeRead) {
    FakeKeyboardLayouts layouts({kUs, kRu}, 0);
    RememberedFix unchanged("привет", "привет", "w");
    switchLayoutAfterFix(layouts, std::nullopt, unchanged);
    EXPECT_TRUE(layouts.activated.empty());
    EXPECT_FALSE(unchanged.layoutBefore);

    // Built without layouts, the fake has none to report, so there is nothing to remember either.
    FakeKeyboardLayouts unreadable;
    RememberedFix fix("ghbdtn", "привет", "w");
    switchLayoutAfterFix(unreadable, std::nullopt, fix);
    EXPECT_TRUE(unreadable.activated.empty());
    EXPECT_FALSE(fix.layoutBefore);

    // With "us" alone there is no Russian layout to go to for the converted text.
    FakeKeyboardLayouts oneLayout({kUs}, 0);
    switchLayoutAfterFix(oneLayout, std::nullopt, fix);
    EXPECT_TRUE(oneLayout.activated.empty());
}

TEST(LayoutSwitchTest, ARefusedSwitchStillRemembersTheLayoutOfBefore) {
    FakeKeyboardLayouts layouts({kUs, kRu}, 0);
    layouts.refuses = true;
    RememberedFix fix("ghbdtn", "привет", "w");
    switchLayoutAfterFix(layouts, std::nullopt, fix);
    // The fake notes the attempt at index 1 even though it refuses it, so activated and active()
    // differ here.
    EXPECT_EQ(layouts.activated, std::vector<std::size_t>{1});
    EXPECT_EQ(layouts.active(), 0u);
    ASSERT_TRUE(fix.layoutBefore);
    EXPECT_EQ(fix.layoutBefore->index, 0u);
}

struct OutcomeCase {
    // Becomes the suffix of the test's name, so it has to be unique and made of letters and
    // digits.
    const char* name;
    FixOutcome outcome;
    bool switches;
};

class FixEndLayoutTest : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(FixEndLayoutTest, OnlyAFixThatConvertedTextSwitches) {
    // Shared with the request, so that the test can still ask for the active layout after endFix
    // has returned.
    auto layouts = std::make_shared<FakeKeyboardLayouts>(std::vector{kUs, kRu}, 0);
    FixRequest request;
    request.layouts = layouts;
    // What was done, even where the fix then failed (a paste not fetched).
    const int status = endFix(request, FixResult{GetParam().outcome, {}},
                              RememberedFix("ghbdtn", "привет", "w"), [] { return false; });
    // The callable passed to endFix returns false in each case, yet the status is 0 wherever text
    // was converted: the outcome decides it.
    EXPECT_EQ(status, GetParam().switches ? 0 : 1);
    EXPECT_EQ(layouts->active(), GetParam().switches ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, FixEndLayoutTest,
    ::testing::Values(OutcomeCase{"Replaced", FixOutcome::Replaced, true},
                      // A terminal: the conversion on the clipboard, the layout switched too.
                      OutcomeCase{"LeftOnClipboard", FixOutcome::LeftOnClipboard, true},
                      OutcomeCase{"NothingSelected", FixOutcome::NothingSelected, false},
                      OutcomeCase{"Failed", FixOutcome::Failed, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace sorviken::desktop
