#include "Unit1.h"

#include "CaseFolding.h"
#include "LeftClickWatcher.h"
#include "LongLineWrapping.h"
#include "MemoLineStore.h"
#include "Perevod.h"
#include "Placement.h"

#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QWindow>

#include <algorithm>

namespace sorviken {

TForm1* Form1 = nullptr;
std::uint8_t FirstClick = 0;

namespace {

// A radio button takes part in the Tab order only while it is checked; a
// click still gives it the focus, and the arrow keys still move between the
// two.
void tabStopWhileChecked(QAbstractButton& radio) {
    radio.setFocusPolicy(radio.isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

} // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    setupUi(this);
    applyDesign();
    applySizeLimits();
    connectHandlers();
}

void TForm1::FormActivate(QObject* /*Sender*/) {
    ChangeSize();
    BigFlag = 0;
    FirstClick = 1;
}

void TForm1::ChangeSize() {
    const int memoHeight = std::max(0, frameHeight() - 75);
    Memo->setGeometry(Memo->x(), Memo->y(), width(), memoHeight);
    Button->move(Button->x(), memoHeight + 8);
    ENGRUS->move(ENGRUS->x(), memoHeight + 16);
    RUSENG->move(RUSENG->x(), memoHeight + 16);
    All->move(All->x(), memoHeight + 16);
}

void TForm1::FormResize(QObject* /*Sender*/) {
    ChangeSize();
}

void TForm1::FormCanResize(QObject* /*Sender*/, int& NewWidth, int& NewHeight, bool& Resize) const {
    Resize = NewWidth >= minimumFrameWidth() && NewHeight >= kMinimumFrameHeight;
}

void TForm1::perevod() {
    MemoLineStore store(*Memo, *All, *ENGRUS, *RUSENG, [this] { MemoClick(Memo); });
    sorviken::perevod(store);
}

void TForm1::ButtonClick(QObject* /*Sender*/) {
    perevod();
}

void TForm1::AllClick(QObject* /*Sender*/) {
    // The radio buttons keep their checked state; the pass ignores it while
    // All is checked.
    const bool full = All->isChecked();
    ENGRUS->setEnabled(!full);
    RUSENG->setEnabled(!full);
}

void TForm1::MemoClick(QObject* /*Sender*/) {
    if (FirstClick != 1) {
        return;
    }
    // Lowered first, so that the emptying below cannot count as a change that
    // needs handling; and the text area keeps quiet about it anyway.
    FirstClick = 0;
    const QSignalBlocker quiet(Memo);
    Memo->clear();
}

int TForm1::minimumFrameWidth() const {
    return All->x() + All->width() + 10;
}

int TForm1::frameHeight() const {
    const QMargins frame = frameExtents();
    return height() + frame.top() + frame.bottom();
}

void TForm1::changeEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::ActivationChange:
        followFrameExtents();
        // Only the first activation: switching away and back, minimising
        // and restoring activate the window again.
        if (isActiveWindow() && !activated_) {
            activated_ = true;
            FormActivate(this);
        }
        break;
    case QEvent::WindowStateChange:
        followFrameExtents();
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}

void TForm1::moveEvent(QMoveEvent* event) {
    followFrameExtents();
    QWidget::moveEvent(event);
}

void TForm1::resizeEvent(QResizeEvent* event) {
    followFrameExtents();
    if (!isMinimized()) {
        FormResize(this);
    }
    QWidget::resizeEvent(event);
}

void TForm1::showEvent(QShowEvent* event) {
    followFrameExtents();
    QWidget::showEvent(event);
}

void TForm1::applyDesign() {
    // The design's font is MS Sans Serif at 8 points, 11 pixels high. The
    // designer file can state neither a pixel height nor a fallback, so it is
    // set here. Where the family is missing, Liberation Sans stands in: of
    // the common sans serifs it is the narrowest at this size, so the
    // captions fit the designed widths; failing both, fontconfig picks one.
    QFont designFont;
    designFont.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")});
    designFont.setPixelSize(11);
    designFont.setStyleHint(QFont::SansSerif);
    setFont(designFont);
    // The gap between a radio button's or check box's mark and its caption,
    // as narrow as the design allows for: the captions fill the controls.
    setStyleSheet(QStringLiteral("QRadioButton, QCheckBox { spacing: 3px; }"));

    // The form's background is the system's button face.
    QPalette look = palette();
    look.setColor(QPalette::Window, look.color(QPalette::Button));
    setPalette(look);

    // The design gives the outer geometry, frame included. Until the window
    // manager reports its frame the frame counts as zero, so the client
    // takes the outer size; followFrameExtents() corrects it once the frame
    // is known. A position set before the window exists is the frame's.
    const QRect opening = openingFrameGeometry();
    move(opening.topLeft());
    resize(opening.size());

    Memo->setFocus(Qt::OtherFocusReason);
}

void TForm1::connectHandlers() {
    connect(Button, &QPushButton::clicked, this, [this] { ButtonClick(Button); });
    connect(All, &QCheckBox::toggled, this, [this] { AllClick(All); });
    connect(Memo, &QPlainTextEdit::textChanged, this, [this] { MemoClick(Memo); });

    // Ctrl+Enter in the text area converts, as a click on the button does;
    // Enter alone still starts a new line.
    auto* convertKey = new QShortcut(Memo);
    convertKey->setKeys(
        {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    convertKey->setContext(Qt::WidgetShortcut);
    connect(convertKey, &QShortcut::activated, Button, &QPushButton::click);

    // A click into the text region, not onto the scroll bars.
    const auto* memoClicks = new LeftClickWatcher(*Memo->viewport());
    connect(memoClicks, &LeftClickWatcher::clicked, this, [this] { MemoClick(Memo); });

    // Lines too long for the text engine are drawn wrapped.
    new LongLineWrapping(*Memo);

    for (QRadioButton* radio : {ENGRUS, RUSENG}) {
        tabStopWhileChecked(*radio);
        connect(radio, &QRadioButton::toggled, radio, [radio] { tabStopWhileChecked(*radio); });
    }
}

// The window manager reports its frame only once the window is mapped, and
// changes it later: a maximised window loses its borders. The outer height
// depends on the frame of the moment; the limits and the designed geometry
// hold for the normal state only, and take the normal frame. Just after a
// restore the state reads normal while the frame still reads as the thinner
// maximised one, so the normal frame is the widest seen in the normal state:
// limits taken from the thin frame would make the restored window larger
// than it was.
void TForm1::followFrameExtents() {
    if (isMinimized()) {
        return;
    }
    const QMargins frame = frameExtents();
    if (frame == knownFrame_) {
        return;
    }
    knownFrame_ = frame;
    if (windowState() == Qt::WindowNoState) {
        normalFrame_ = QMargins(std::max(normalFrame_.left(), frame.left()),
                                std::max(normalFrame_.top(), frame.top()),
                                std::max(normalFrame_.right(), frame.right()),
                                std::max(normalFrame_.bottom(), frame.bottom()));
        applySizeLimits();
        if (!designedFrameApplied_) {
            designedFrameApplied_ = true;
            const QRect opening = openingFrameGeometry();
            resize(opening.width() - normalFrame_.left() - normalFrame_.right(),
                   opening.height() - normalFrame_.top() - normalFrame_.bottom());
            move(opening.topLeft());
        }
    }
    ChangeSize();
}

// The designed outer geometry, moved in (and at most made smaller) so that
// the whole window is on the screen it opens on: under a scale factor or on
// a small screen the designed place can lie partly off it.
QRect TForm1::openingFrameGeometry() const {
    const QRect designed = property("designedFrameGeometry").toRect();
    const QScreen* screen = QGuiApplication::screenAt(designed.center());
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    const QRect available = screen ? screen->availableGeometry() : QRect();
    return fitOnScreen(designed, available, QSize(minimumFrameWidth(), kMinimumFrameHeight));
}

// Qt cannot refuse a size before it is applied, so FormCanResize's limits
// become the window's minimum size, which the window manager honours for
// dragging and maximising and QWidget for sizes set by code. The minimum is
// of the client area: the outer limits less the normal frame.
void TForm1::applySizeLimits() {
    setMinimumSize(minimumFrameWidth() - normalFrame_.left() - normalFrame_.right(),
                   kMinimumFrameHeight - normalFrame_.top() - normalFrame_.bottom());
}

// The frame the window manager draws around the client area: zero before
// the window is mapped and where there is none (the offscreen platform).
QMargins TForm1::frameExtents() const {
    const QWindow* window = windowHandle();
    return window ? window->frameMargins() : QMargins();
}

} // namespace sorviken
