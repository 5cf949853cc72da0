#include "TrayMenu.h"

#include "ApplicationIdentity.h"

#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace sorviken::desktop {
namespace {

class TrayMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(config_.isValid());
        const char* previous = std::getenv("XDG_CONFIG_HOME");
        previousConfig_ = previous ? previous : "";
        hadConfig_ = previous != nullptr;
        setenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit().constData(), 1);
    }
    void TearDown() override {
        if (hadConfig_) {
            setenv("XDG_CONFIG_HOME", previousConfig_.c_str(), 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
    }

    QAction* item(TrayMenu& tray, const char* caption) {
        for (QAction* action : tray.menu().actions()) {
            if (action->text() == QString::fromUtf8(caption)) {
                return action;
            }
        }
        ADD_FAILURE() << "no item " << caption;
        return nullptr;
    }

    std::filesystem::path entry() const {
        return std::filesystem::path(config_.path().toStdString()) / "autostart" /
               (std::string(kApplicationId) + ".desktop");
    }

    QTemporaryDir config_;
    std::string previousConfig_;
    bool hadConfig_ = false;
    int windowsOpened_ = 0;
};

TEST_F(TrayMenuTest, OffersTheFiveItemsInOrderWithSeparators) {
    TrayMenu tray(
        {}, [] {}, true);
    QStringList shown;
    for (QAction* action : tray.menu().actions()) {
        shown << (action->isSeparator() ? QStringLiteral("—") : action->text());
    }
    EXPECT_EQ(shown.join(u'|').toStdString(),
              "Исправить выделенное|Исправить буфер обмена|Открыть окно|—|Запускать при "
              "входе|—|Выход");
}

TEST_F(TrayMenuTest, FixingTheSelectionIsOffOutsideX11) {
    TrayMenu withX11(
        {}, [] {}, true);
    TrayMenu withoutX11(
        {}, [] {}, false);
    EXPECT_TRUE(item(withX11, "Исправить выделенное")->isEnabled());
    EXPECT_FALSE(item(withoutX11, "Исправить выделенное")->isEnabled());
    EXPECT_TRUE(item(withoutX11, "Исправить буфер обмена")->isEnabled());
}

TEST_F(TrayMenuTest, FixClipboardConvertsItsTextInPlace) {
    TrayMenu tray(
        {}, [] {}, true);
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QString::fromUtf8("Ghbdtn/ Rfr ltkf? руддщ"));
    item(tray, "Исправить буфер обмена")->trigger();
    EXPECT_EQ(clipboard->text().toStdString(), "Привет. Как дела, hello");
}

TEST_F(TrayMenuTest, QuitWhileAFixRunsLetsItPutTheClipboardBackFirst) {
    TrayMenu tray(
        {}, [] {}, true);
    const QString started = config_.filePath("started");
    const QString putBack = config_.filePath("put-back");
    // A fix that puts the clipboard back when it is asked to end, and
    // otherwise runs on, as one waiting for a slow program does.
    tray.setFixCommand("/bin/sh", {"-c",
                                   "trap 'echo put back >\"$1\"; exit 0' TERM; echo >\"$0\"; "
                                   "while :; do sleep 1 & wait $!; done",
                                   started, putBack});
    item(tray, "Исправить выделенное")->trigger();
    const QDeadlineTimer limit(30000);
    while (!QFileInfo::exists(started) && !limit.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    ASSERT_TRUE(QFileInfo::exists(started)) << "the fix never started";

    item(tray, "Выход")->trigger();
    // Killed, it would have had no chance to.
    EXPECT_TRUE(QFileInfo::exists(putBack)) << "the fix was not waited for, or not asked to end";
}

TEST_F(TrayMenuTest, OpenWindowCallsTheWindowsOpener) {
    TrayMenu tray(
        {}, [this] { ++windowsOpened_; }, true);
    item(tray, "Открыть окно")->trigger();
    EXPECT_EQ(windowsOpened_, 1);
}

TEST_F(TrayMenuTest, AutostartItemWritesAndRemovesTheEntryAndShowsItsState) {
    {
        TrayMenu tray(
            {}, [] {}, true);
        QAction* autostart = item(tray, "Запускать при входе");
        ASSERT_TRUE(autostart->isCheckable());
        EXPECT_FALSE(autostart->isChecked());
        autostart->trigger();
        EXPECT_TRUE(std::filesystem::is_regular_file(entry()));
    }
    // A later start shows the entry that is there.
    TrayMenu later(
        {}, [] {}, true);
    QAction* autostart = item(later, "Запускать при входе");
    EXPECT_TRUE(autostart->isChecked());
    autostart->trigger();
    EXPECT_FALSE(std::filesystem::exists(entry()));
    EXPECT_FALSE(autostart->isChecked());
}

} // namespace
} // namespace sorviken::desktop
