#pragma once

#include "ui_Unit1.h"

#include <QMargins>
#include <QWidget>

#include <cstdint>

namespace sorviken {

// The one window of the program. Its controls (Memo, Button, ENGRUS, RUSENG
// and All) are the fields of its design, Unit1.ui; the handlers below are
// bound to their events in connectHandlers().
class TForm1 : public QWidget, public Ui::TForm1 {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);

    // At the window's first activation: lays the controls out, clears
    // BigFlag and shows that the text area still holds its start-up hint.
    void FormActivate(QObject* Sender);
    // Lays the controls out for the window's current size.
    void ChangeSize();
    void FormResize(QObject* Sender);
    // Whether the window may take the proposed outer size; a refusal holds
    // for both dimensions.
    void FormCanResize(QObject* Sender, int& NewWidth, int& NewHeight, bool& Resize) const;
    // Converts the text area in place, in the chosen direction.
    void perevod();
    void ButtonClick(QObject* Sender);
    void AllClick(QObject* Sender);
    // On a click into the text area and on every change of its text: the
    // first one empties it of the start-up hint.
    void MemoClick(QObject* Sender);

    // The size limits of FormCanResize, from the row of controls.
    int minimumFrameWidth() const;
    static constexpr int kMinimumFrameHeight = 110;

    // The window's outer height, frame and caption bar included.
    int frameHeight() const;

protected:
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void applyDesign();
    void connectHandlers();
    void followFrameExtents();
    void applySizeLimits();
    QRect openingFrameGeometry() const;
    QMargins frameExtents() const;

    QMargins knownFrame_;
    QMargins normalFrame_;
    bool designedFrameApplied_ = false;
    bool activated_ = false;
};

// The window, once the program has created it.
extern TForm1* Form1;

// 1 while the text area shows its start-up hint.
extern std::uint8_t FirstClick;

} // namespace sorviken
