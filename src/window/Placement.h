#pragma once

#include <QRect>
#include <QSize>

namespace sorviken {

// Where the window opens, frame included: at its designed place and size
// while they fit in the free area of the screen; otherwise moved in just far
// enough to be seen whole, and made smaller only where the area is smaller
// than the window, never below its minimum size. A window that cannot fit
// keeps its top left corner, and so its caption bar, on the screen.
QRect fitOnScreen(const QRect& designedFrame, const QRect& available, const QSize& minimumFrame);

} // namespace sorviken
