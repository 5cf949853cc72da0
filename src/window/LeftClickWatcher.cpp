#include "LeftClickWatcher.h"

#include <QMouseEvent>
#include <QWidget>

namespace sorviken {

LeftClickWatcher::LeftClickWatcher(QWidget& watched) : QObject(&watched), watched_(watched) {
    watched_.installEventFilter(this);
}

bool LeftClickWatcher::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &watched_) {
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        // A double click is a second press; its release is a click of its own.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            pressedInside_ = true;
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && pressedInside_) {
            pressedInside_ = false;
            // The widget grabs the mouse while the button is held, so the
            // release may lie outside it: that is no click.
            if (watched_.rect().contains(mouse->position().toPoint())) {
                emit clicked();
            }
        }
        break;
    }
    default:
        break;
    }
    return false;
}

} // namespace sorviken
