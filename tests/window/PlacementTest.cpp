// Where the window opens: the designed place while it fits on the screen,
// else moved in just far enough.

#include "Placement.h"
#include "WindowFixture.h"

#include <QScreen>

namespace sorviken::testing {
namespace {

const QRect kDesigned(380, 276, 427, 275);
const QSize kMinimum(427, 110);

struct PlacementCase {
    const char* name;
    QRect available;
    QRect expected;
};

class FitOnScreen : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(FitOnScreen, KeepsTheDesignWhileItFitsAndMovesInJustEnough) {
    const PlacementCase& c = GetParam();
    EXPECT_EQ(fitOnScreen(kDesigned, c.available, kMinimum), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, FitOnScreen,
    ::testing::Values(
        PlacementCase{"RoomyScreen", QRect(0, 0, 1280, 1024), kDesigned},
        // Exactly as large as the designed window's far corner needs.
        PlacementCase{"JustFits", QRect(0, 0, 807, 551), kDesigned},
        PlacementCase{"OnePixelTooNarrow", QRect(0, 0, 806, 551), QRect(379, 276, 427, 275)},
        // 1280x1024 at a scale factor of 2: both edges pulled in.
        PlacementCase{"ScaledByTwo", QRect(0, 0, 640, 512), QRect(213, 237, 427, 275)},
        // A panel at the top and the left: the free area starts further in.
        PlacementCase{"PanelsTakeTheTopLeft", QRect(400, 300, 880, 724), QRect(400, 300, 427, 275)},
        // A second screen to the right of the first.
        PlacementCase{"ScreenOffTheOrigin", QRect(1280, 0, 1024, 768), QRect(1280, 276, 427, 275)},
        // Lower than the window: as high as the screen, not below the minimum.
        PlacementCase{"LowScreen", QRect(0, 0, 800, 200), QRect(373, 0, 427, 200)},
        PlacementCase{"TooLowEvenForTheMinimum", QRect(0, 0, 800, 100), QRect(373, 0, 427, 110)},
        // Narrower than the minimum: the left edge and the caption stay on it.
        PlacementCase{"TooNarrow", QRect(0, 0, 320, 240), QRect(0, 0, 427, 240)},
        // Nothing known about the screen: the design as it is.
        PlacementCase{"NoScreen", QRect(), kDesigned}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) {
        return std::string(info.param.name);
    });

TEST_F(WindowTest, OpensWhollyOnItsScreen) {
    const QRect available = form->screen()->availableGeometry();
    EXPECT_TRUE(available.contains(form->frameGeometry()))
        << "frame at " << form->frameGeometry().x() << "," << form->frameGeometry().y();
    EXPECT_EQ(form->frameGeometry(), fitOnScreen(kDesigned, available, kMinimum));
}

} // namespace
} // namespace sorviken::testing
