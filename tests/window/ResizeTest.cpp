// The size limits and the layout that follows the window's size. Sizes are
// outer sizes, frame included, as the rules state them.

#include "WindowFixture.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include <string>

namespace sorviken::testing {
namespace {

// Checks the smallest outer size the window accepts and where its controls go at a given size. One
// table calls FormCanResize directly with proposed sizes; another resizes the shown window and
// compares the geometry of the text area and the controls below it. The designed outer size is 427
// by 275 with a text area 200 high, so the text area's height is the outer height less 75. The
// tests wait for that height before reading positions, since a new size may reach the layout only
// after events have run.
struct Proposal {
    int width;
    int height;
    bool allowed;
};

class FormCanResizeRule : public WindowTest, public ::testing::WithParamInterface<Proposal> {};

TEST_P(FormCanResizeRule, AllowsOnlySizesAtLeastTheMinimum) {
    const Proposal& p = GetParam();
    int newWidth = p.width;
    int newHeight = p.height;
    // Starts as the opposite of the expected answer, so the test fails if FormCanResize leaves the
    // flag as it was.
    bool resize = !p.allowed;
    form->FormCanResize(form.get(), newWidth, newHeight, resize);
    EXPECT_EQ(resize, p.allowed);
    // A refusal is not a clamp: the proposal stays as it was.
    EXPECT_EQ(newWidth, p.width);
    EXPECT_EQ(newHeight, p.height);
}

INSTANTIATE_TEST_SUITE_P(Proposals, FormCanResizeRule,
                         ::testing::Values(Proposal{427, 110, true},  //
                                           Proposal{426, 110, false}, //
                                           Proposal{427, 109, false}, //
                                           Proposal{426, 109, false}, //
                                           Proposal{426, 2000,
                                                    false}, // one side too small refuses both
                                           Proposal{2000, 109, false}, //
                                           Proposal{2000, 2000, true}, //
                                           Proposal{0, 0, false},      //
                                           Proposal{-5, 300, false}),
                         [](const ::testing::TestParamInfo<Proposal>& info) {
                             const Proposal& p = info.param;
                             // Test names may hold only letters, digits and underscores, so a
                             // minus sign is spelled out: -5 by 300 becomes minus5x300. The
                             // heights in the table are not negative and need no such step.
                             return (p.width < 0 ? "minus" + std::to_string(-p.width)
                                                 : std::to_string(p.width)) +
                                    "x" + std::to_string(p.height);
                         });

TEST_F(WindowTest, TheMinimumWidthFollowsTheCheckBox) {
    EXPECT_EQ(form->minimumFrameWidth(), 427);
    // The right edge moves to 330 + 120 = 450, and 10 more make 460. As designed the box ends at
    // 312 + 105 = 417, which gives the 427 above.
    form->All->setGeometry(330, form->All->y(), 120, form->All->height());
    EXPECT_EQ(form->minimumFrameWidth(), 460);
}

TEST_F(WindowTest, TheLimitsLessTheFrameBecomeTheWindowsMinimumSize) {
    // minimumSize() leaves the frame out, so the frame is added back before the comparison with
    // the outer limits.
    EXPECT_EQ(form->minimumSize().grownBy(frame()), QSize(427, 110));
}

// The numbers follow from the outer height: the text area takes it less 75, the button starts 8
// below the text area and the other controls 16 below. A height of 110 gives 35, 43 and 51.
struct Layout {
    QSize size;
    int memoHeight;
    int buttonTop;
    int othersTop;
};

class LayoutAfterResize : public WindowTest, public ::testing::WithParamInterface<Layout> {};

TEST_P(LayoutAfterResize, TextAreaTakesTheRoomAndTheControlsRideBelowIt) {
    const Layout& expected = GetParam();
    resizeOuter(expected.size);
    ASSERT_TRUE(waitFor([&] { return form->Memo->height() == expected.memoHeight; }))
        << "text area height " << form->Memo->height();

    EXPECT_EQ(outerSize(), expected.size);
    // The text area's width follows the window's inner width, while the controls checked below
    // keep their x and their size at each width.
    EXPECT_EQ(form->Memo->geometry(), QRect(0, 0, form->width(), expected.memoHeight));
    EXPECT_EQ(form->Button->geometry(), QRect(8, expected.buttonTop, 121, 25));
    EXPECT_EQ(form->ENGRUS->geometry(), QRect(136, expected.othersTop, 81, 17));
    EXPECT_EQ(form->RUSENG->geometry(), QRect(224, expected.othersTop, 81, 17));
    EXPECT_EQ(form->All->geometry(), QRect(312, expected.othersTop, 105, 17));
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, LayoutAfterResize,
    ::testing::Values(Layout{{427, 110}, 35, 43, 51},    // the minimum
                      Layout{{427, 111}, 36, 44, 52},    //
                      Layout{{700, 275}, 200, 208, 216}, // wider moves nothing sideways
                      Layout{{500, 500}, 425, 433, 441}),
    [](const ::testing::TestParamInfo<Layout>& info) {
        return std::to_string(info.param.size.width()) + "x" +
               std::to_string(info.param.size.height());
    });

TEST_F(WindowTest, SizesSetByCodeStopAtTheMinimum) {
    // FormCanResize refuses a size that is too small, but here each side is raised to its limit:
    // 300 by 50 becomes 427 by 110, with a text area of 110 - 75 = 35.
    resizeOuter({300, 50});
    ASSERT_TRUE(waitFor([&] { return form->Memo->height() == 35; }));
    EXPECT_EQ(outerSize(), QSize(427, 110));
    EXPECT_EQ(form->Button->y(), 43);
}

TEST_F(WindowTest, ShrinkingBackRestoresTheDesignedLayout) {
    resizeOuter({900, 700});
    // Waits for 700 - 75 = 625 to be sure the large layout took effect. Otherwise the checks after
    // shrinking could pass on the layout the window opened with.
    ASSERT_TRUE(waitFor([&] { return form->Memo->height() == 625; }));
    resizeOuter({427, 275});
    ASSERT_TRUE(waitFor([&] { return form->Memo->height() == 200; }));
    EXPECT_EQ(form->Memo->width(), form->width());
    EXPECT_EQ(form->Button->y(), 208);
    EXPECT_EQ(form->All->y(), 216);
}

TEST_F(WindowTest, MaximisingStretchesTheTextAreaToTheScreen) {
    form->showMaximized();
    // This wait has to come first: the next condition already holds before maximising, as 200
    // equals 275 - 75, and would let the test go on too early.
    ASSERT_TRUE(waitFor([&] { return form->frameHeight() > 275; }));
    ASSERT_TRUE(waitFor([&] { return form->Memo->height() == form->frameHeight() - 75; }));
    EXPECT_EQ(form->Memo->width(), form->width());
    EXPECT_EQ(form->Button->y(), form->Memo->height() + 8);
    EXPECT_EQ(form->All->y(), form->Memo->height() + 16);
    EXPECT_EQ(form->All->x(), 312);

    form->showNormal();
    ASSERT_TRUE(waitFor([&] { return form->Memo->height() == 200; }));
    EXPECT_EQ(outerSize(), QSize(427, 275));
}

TEST_F(WindowTest, MinimisingChangesNothing) {
    // Taken before minimising, so that the minimised and the restored window are both compared
    // with the same rectangles.
    const QRect memo = form->Memo->geometry();
    const QRect button = form->Button->geometry();
    form->showMinimized();
    ASSERT_TRUE(waitFor([&] { return form->isMinimized(); }));
    EXPECT_EQ(form->Memo->geometry(), memo);
    EXPECT_EQ(form->Button->geometry(), button);

    form->showNormal();
    ASSERT_TRUE(waitFor([&] { return !form->isMinimized(); }));
    EXPECT_EQ(form->Memo->geometry(), memo);
    EXPECT_EQ(outerSize(), QSize(427, 275));
}

} // namespace
} // namespace sorviken::testing
