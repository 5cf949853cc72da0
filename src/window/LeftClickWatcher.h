#pragma once

#include <QObject>

class QWidget;

namespace sorviken {

// Reports a click on a widget: a press and a release of the left mouse
// button, both inside it. The events pass on to the widget unchanged. Watching
// a scroll area's viewport leaves out its scroll bars, which are widgets of
// their own.
class LeftClickWatcher : public QObject {
    Q_OBJECT

public:
    explicit LeftClickWatcher(QWidget& watched);

signals:
    void clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& watched_;
    bool pressedInside_ = false;
};

} // namespace sorviken
