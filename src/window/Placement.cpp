#include "Placement.h"

#include <algorithm>

namespace sorviken {

namespace {

// The start of a span of the given length along one axis of the area: where
// it was wanted if it fits there, else pulled back from the far edge, and
// never before the area's start.
int placeAlong(int wanted, int length, int areaStart, int areaLength) {
    return std::max(areaStart, std::min(wanted, areaStart + areaLength - length));
}

int fitLength(int designed, int available, int minimum) {
    return std::max(minimum, std::min(designed, available));
}

} // namespace

QRect fitOnScreen(const QRect& designedFrame, const QRect& available, const QSize& minimumFrame) {
    if (available.isEmpty()) {
        return designedFrame; // nothing known about the screen
    }
    const int width = fitLength(designedFrame.width(), available.width(), minimumFrame.width());
    const int height = fitLength(designedFrame.height(), available.height(), minimumFrame.height());
    return QRect(placeAlong(designedFrame.x(), width, available.x(), available.width()),
                 placeAlong(designedFrame.y(), height, available.y(), available.height()), width,
                 height);
}

} // namespace sorviken
