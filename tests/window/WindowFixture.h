#pragma once

// A fresh main window per test, shown and active, with the module-level
// state as at program start.

#include "CaseFolding.h"
#include "Unit1.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace sorviken::testing {

// Generous, for a loaded machine; every wait ends as soon as its condition holds.
inline constexpr int kTimeoutMs = 10000;

template <typename Condition> bool waitFor(Condition condition) {
    return QTest::qWaitFor(condition, kTimeoutMs);
}

inline QStringList linesOf(const QPlainTextEdit& memo) {
    QStringList lines;
    for (QTextBlock block = memo.document()->begin(); block.isValid(); block = block.next()) {
        lines << block.text();
    }
    return lines;
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        FirstClick = 0;
        BigFlag = 0;
        form = std::make_unique<TForm1>();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get(), kTimeoutMs));
    }

    QString memoText() const { return form->Memo->toPlainText(); }

    // The offscreen platform draws a thin frame of its own, so outer and
    // client sizes differ as they do under a window manager.
    QMargins frame() const { return form->windowHandle()->frameMargins(); }
    QSize outerSize() const { return form->frameGeometry().size(); }
    void resizeOuter(QSize outer) {
        form->resize(outer.width() - frame().left() - frame().right(),
                     outer.height() - frame().top() - frame().bottom());
    }

    void clickIntoMemo() {
        QTest::mouseClick(form->Memo->viewport(), Qt::LeftButton, {}, QPoint(30, 10));
    }

    // Leaves the hint state the way a user does, and puts text in.
    void startEditing(const QString& text) {
        clickIntoMemo();
        ASSERT_EQ(FirstClick, 0);
        form->Memo->setPlainText(text);
    }

    std::unique_ptr<TForm1> form;
};

} // namespace sorviken::testing
