/*
 * Drives the tray menu as a user does, by triggering its items, and checks the clipboard, the
 * keyboard layout, the autostart entry and the processes behind them. Without a reader, fixing the
 * clipboard is finished when the trigger returns. With a reader the read runs beside the event
 * loop, so tests process events until the item is enabled again. The fixture points the
 * configuration folder to a temporary one, and fixes of the selection are played by small shell
 * scripts.
 */
#include "TrayMenu.h"

#include "ApplicationIdentity.h"
#include "FakeKeyboardLayouts.h"

#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <poll.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <semaphore>
#include <sstream>

namespace sorviken::desktop {
namespace {

// The tray as the background program builds it: the actions, and the menu
// that shows them. Reads the clipboard through QClipboard unless a test
// gives a reader.
struct Tray {
    // The request is empty by default, and the window's opener is moved into the actions, which
    // call it later.
    Tray(std::function<void()> openWindow, bool canFixSelection, const DesktopRequest& request = {})
        : actions(request, {}, std::move(openWindow)), view(actions, canFixSelection) {}

    QMenu& menu() { return view.menu(); }
    void setClipboardReader(ClipboardReader reader, std::chrono::milliseconds limit) {
        actions.setClipboardReader(std::move(reader), limit);
    }
    void setFixCommand(const QString& program, const QStringList& arguments) {
        actions.setFixCommand(program, arguments);
    }
    // Calls the action directly, so it gets through even while the menu's item is disabled.
    void fixClipboard() { actions.fixClipboard(); }

    // Has to stand before the view: members are built in this order and destroyed in reverse, and
    // the view is built on the actions.
    DesktopActions actions;
    TrayMenu view;
};

class TrayMenuTest : public ::testing::Test {
protected:
    // Redirects the autostart entry into the temporary folder, so that no test changes the login
    // of whoever runs it. It has to happen before a tray is built, as the menu shows the entry's
    // state.
    void SetUp() override {
        ASSERT_TRUE(config_.isValid());
        const char* previous = std::getenv("XDG_CONFIG_HOME");
        // Copied at once, since setenv below may invalidate the pointer from getenv.
        previousConfig_ = previous ? previous : "";
        hadConfig_ = previous != nullptr;
        setenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit().constData(), 1);
    }
    void TearDown() override {
        // A variable that was unset and one that was set to nothing are different, so the flag
        // decides and not the text.
        if (hadConfig_) {
            setenv("XDG_CONFIG_HOME", previousConfig_.c_str(), 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
    }

    // Finds an item by its exact caption. A caption that is not in the menu records a failure and
    // gives a null pointer.
    QAction* item(Tray& tray, const char* caption) {
        for (QAction* action : tray.menu().actions()) {
            if (action->text() == QString::fromUtf8(caption)) {
                return action;
            }
        }
        ADD_FAILURE() << "no item " << caption;
        return nullptr;
    }

    // Where the autostart entry is expected: <config>/autostart/<application id>.desktop.
    std::filesystem::path entry() const {
        return std::filesystem::path(config_.path().toStdString()) / "autostart" /
               (std::string(kApplicationId) + ".desktop");
    }

    // Runs the event loop until `done` holds; false when it never does.
    template <typename Condition> bool processEventsUntil(Condition done) {
        const QDeadlineTimer limit(30000);
        while (!done() && !limit.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        // Asks once more, so a condition that came true in the last round before the limit still
        // counts. The condition is thus called several times and must not change anything.
        return done();
    }

    QTemporaryDir config_;
    std::string previousConfig_;
    bool hadConfig_ = false;
    int windowsOpened_ = 0;
};

TEST_F(TrayMenuTest, OffersTheItemsInOrderWithSeparators) {
    Tray tray([] {}, true);
    QStringList shown;
    for (QAction* action : tray.menu().actions()) {
        // Shows a separator as a dash, so that one string holds the items, their order and the
        // places of both separators.
        shown << (action->isSeparator() ? QStringLiteral("—") : action->text());
    }
    EXPECT_EQ(shown.join(u'|').toStdString(), "Fix the selection|Fix the clipboard|Open the "
                                              "window|—|Pause|Start on login|Settings…|—|Quit");
}

TEST_F(TrayMenuTest, FixingTheSelectionIsOffOutsideX11) {
    Tray withX11([] {}, true);
    // Without the means to fix a selection the item stays in the menu but is disabled; fixing the
    // clipboard does not depend on it.
    Tray withoutX11([] {}, false);
    EXPECT_TRUE(item(withX11, "Fix the selection")->isEnabled());
    EXPECT_FALSE(item(withoutX11, "Fix the selection")->isEnabled());
    EXPECT_TRUE(item(withoutX11, "Fix the clipboard")->isEnabled());
}

TEST_F(TrayMenuTest, FixClipboardConvertsItsTextInPlace) {
    Tray tray([] {}, true);
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QString::fromUtf8("Ghbdtn/ Rfr ltkf? руддщ"));
    // Keys are mapped by their place, so signs change too: / becomes a full stop and ? a comma.
    // The words typed in the wrong layout are converted in both directions within one text.
    item(tray, "Fix the clipboard")->trigger();
    EXPECT_EQ(clipboard->text().toStdString(), "Привет. Как дела, hello");
}

TEST_F(TrayMenuTest, FixClipboardSwitchesTheLayoutToTheTexts) {
    Tray tray([] {}, true);
    // Russian is at index 0 and English at 1, with English active. The order is the reverse of the
    // next test's, so an index fixed in the code would not pass both.
    const auto layouts = std::make_shared<FakeKeyboardLayouts>(
        std::vector<SessionLayout>{{"ru", "Russian"}, {"us", "English (US)"}}, 1);
    tray.actions.setKeyboardLayouts(layouts);
    QClipboard* clipboard = QGuiApplication::clipboard();
    QAction* fix = item(tray, "Fix the clipboard");
    clipboard->setText(QString::fromUtf8("ghbdtn"));
    fix->trigger();
    // ghbdtn became Russian text, so the layout moves from 1 to 0.
    EXPECT_EQ(layouts->active(), 0u);
    clipboard->setText(QString::fromUtf8("привет руддщ"));
    fix->trigger();
    EXPECT_EQ(clipboard->text().toStdString(), "привет hello");
    // Only the second word was wrong and it became English, so the layout goes back to 1.
    EXPECT_EQ(layouts->active(), 1u);
    // A clipboard that needs no fix is converted whole, both ways, and the
    // layout follows it.
    clipboard->setText(QString::fromUtf8("hello"));
    fix->trigger();
    EXPECT_EQ(clipboard->text().toStdString(), "руддщ");
    EXPECT_EQ(layouts->active(), 0u);
}

TEST_F(TrayMenuTest, FixClipboardConvertsWhereTheLayoutsCannotBeReadOrSwitched) {
    Tray tray([] {}, true);
    const auto refusing = std::make_shared<FakeKeyboardLayouts>(
        std::vector<SessionLayout>{{"us", "English (US)"}, {"ru", "Russian"}}, 0);
    refusing->refuses = true;
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Two ways to fail: layouts that can be listed but refuse the switch, and a fake that was
    // given no layouts at all. The text has to be converted in both cases.
    for (const auto& layouts : {refusing, std::make_shared<FakeKeyboardLayouts>()}) {
        tray.actions.setKeyboardLayouts(layouts);
        clipboard->setText(QString::fromUtf8("ghbdtn"));
        item(tray, "Fix the clipboard")->trigger();
        EXPECT_EQ(clipboard->text().toStdString(), "привет");
    }
    // The refused switch left the active layout where it was.
    EXPECT_EQ(refusing->active(), 0u);
}

// What a read that ends gives, and what the clipboard holds afterwards:
// the conversion only when the text was read whole.
struct ReadCase {
    const char* name;
    ClipboardRead read;
    const char* expectedClipboard;
};

// Found by the test library through the type's namespace, so that a failure shows the case's name
// and not the bytes of the struct.
void PrintTo(const ReadCase& readCase, std::ostream* out) {
    *out << readCase.name;
}

// Has the fixture's environment and helpers and takes one ReadCase per test.
class TrayMenuReadTest : public TrayMenuTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(TrayMenuReadTest, LeavesTheConversionOrTheClipboardAsItWas) {
    Tray tray([] {}, true);
    // A copy, captured by value, as the reader is called later and away from this thread.
    const ClipboardRead given = GetParam().read;
    tray.setClipboardReader([given](std::chrono::milliseconds, int) { return given; },
                            std::chrono::seconds(3));
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Differs from what the readers return, so the result shows what was used: converting the
    // clipboard itself would give "текст", and leaving it alone keeps "ntrcn".
    clipboard->setText(QString::fromUtf8("ntrcn"));
    QAction* fix = item(tray, "Fix the clipboard");
    fix->trigger();
    // The item is disabled while a read runs, so its being enabled again means that the outcome
    // has been dealt with.
    ASSERT_TRUE(processEventsUntil([&] { return fix->isEnabled(); })) << "the read never ended";
    EXPECT_EQ(clipboard->text().toStdString(), GetParam().expectedClipboard);
}

using Outcome = ClipboardRead::Outcome;
// The byte order mark is kept in front of the converted text. A single byte that is not UTF-8,
// here 0xFF, makes the whole text unusable, even the part before it. The name of each case becomes
// part of the test's name, so it may hold letters and digits only and must be unique.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, TrayMenuReadTest,
    ::testing::Values(
        ReadCase{"Text", {Outcome::Text, "Ghbdtn/ Rfr ltkf? руддщ"}, "Привет. Как дела, hello"},
        ReadCase{
            "TextWithByteOrderMark", {Outcome::Text, "\xEF\xBB\xBFghbdtn"}, "\xEF\xBB\xBFпривет"},
        ReadCase{"TextThatIsNotUtf8", {Outcome::Text, "ghbdtn \xFF"}, "ntrcn"},
        ReadCase{"NoText", {Outcome::NoText, ""}, "ntrcn"},
        ReadCase{"NoAnswer", {Outcome::NoAnswer, ""}, "ntrcn"},
        ReadCase{"Replaced", {Outcome::Replaced, ""}, "ntrcn"},
        ReadCase{"NoDisplay", {Outcome::NoDisplay, ""}, "ntrcn"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrayMenuTest, AWaitingReadLeavesTheEventLoopRunningAndRunsAlone) {
    Tray tray([] {}, true);
    // Atomic, as the reader raises it on another thread while this one looks at it.
    std::atomic<int> reads = 0;
    // Starts at zero, so the reader stops at acquire until the test releases it. That keeps the
    // read open for as long as the checks below need.
    std::binary_semaphore ownerAnswers(0);
    tray.setClipboardReader(
        [&](std::chrono::milliseconds, int) {
            ++reads;
            ownerAnswers.acquire();
            return ClipboardRead{Outcome::Text, "ghbdtn"};
        },
        std::chrono::seconds(3));
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QString::fromUtf8("ntrcn"));
    QAction* fix = item(tray, "Fix the clipboard");
    fix->trigger();
    ASSERT_TRUE(processEventsUntil([&] { return reads == 1; })) << "the read never started";

    // The event loop goes on while the owner keeps the read waiting.
    bool timerFired = false;
    // Fires only if the event loop gets its turn, which a read on this thread would prevent.
    QTimer::singleShot(0, [&] { timerFired = true; });
    EXPECT_TRUE(processEventsUntil([&] { return timerFired; }));
    EXPECT_FALSE(fix->isEnabled());
    // A second request past the disabled item must be dropped and not queued: the count of reads
    // is still 1 at the end.
    tray.fixClipboard();
    EXPECT_EQ(clipboard->text().toStdString(), "ntrcn");

    // Lets the reader return its text, which then replaces the clipboard's.
    ownerAnswers.release();
    ASSERT_TRUE(processEventsUntil([&] { return fix->isEnabled(); })) << "the read never ended";
    EXPECT_EQ(reads, 1) << "a second read started while the first waited";
    EXPECT_EQ(clipboard->text().toStdString(), "привет");
}

TEST_F(TrayMenuTest, QuitWhileAReadWaitsStopsItAndLeavesTheClipboard) {
    Tray tray([] {}, true);
    std::atomic<bool> started = false;
    std::atomic<bool> woken = false;
    // An owner that never answers: only the wake descriptor ends the wait
    // (or, should it never come, the test's own limit).
    tray.setClipboardReader(
        [&](std::chrono::milliseconds, int wakeDescriptor) {
            started = true;
            pollfd wake{wakeDescriptor, POLLIN, 0};
            // poll gives 1 when the descriptor becomes readable and 0 when the 30 seconds run out,
            // so woken is true only for a real wake-up.
            woken = poll(&wake, 1, 30000) == 1;
            return ClipboardRead{Outcome::Cancelled, ""};
        },
        std::chrono::hours(1));
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QString::fromUtf8("ntrcn"));
    item(tray, "Fix the clipboard")->trigger();
    ASSERT_TRUE(processEventsUntil([&] { return started.load(); })) << "the read never started";

    item(tray, "Quit")->trigger();
    // Checked straight after the trigger, without processing events: quitting has to wake the
    // reader and wait for it before it returns.
    EXPECT_TRUE(woken) << "the read was not asked to stop";
    // Gives a result that the reader may have queued the chance to arrive; it must still not
    // change the clipboard.
    QCoreApplication::processEvents();
    EXPECT_EQ(clipboard->text().toStdString(), "ntrcn");
}

TEST_F(TrayMenuTest, TheClipboardIsLeftToAFixOfTheSelectionThatRuns) {
    Tray tray([] {}, true);
    const QString started = config_.filePath("started");
    // The path is the script's $0. The trap is set before the file is made, so once the file
    // exists the script can be asked to end. The sleep runs in the background since a shell
    // handles a signal at once during wait, but not until a foreground command has ended.
    tray.setFixCommand("/bin/sh", {"-c",
                                   "trap 'exit 0' TERM; echo >\"$0\"; "
                                   "while :; do sleep 1 & wait $!; done",
                                   started});
    std::atomic<int> reads = 0;
    tray.setClipboardReader(
        [&](std::chrono::milliseconds, int) {
            ++reads;
            return ClipboardRead{Outcome::Text, "ghbdtn"};
        },
        std::chrono::seconds(3));
    QGuiApplication::clipboard()->setText(QString::fromUtf8("ntrcn"));
    item(tray, "Fix the selection")->trigger();
    ASSERT_TRUE(processEventsUntil([&] { return QFileInfo::exists(started); }))
        << "the fix never started";

    // The script is still running here, so the request has to be turned down before the reader is
    // called. The item stays enabled because no read began.
    item(tray, "Fix the clipboard")->trigger();
    EXPECT_EQ(reads, 0);
    EXPECT_TRUE(item(tray, "Fix the clipboard")->isEnabled());
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "ntrcn");
}

TEST_F(TrayMenuTest, QuitWhileAFixRunsLetsItPutTheClipboardBackFirst) {
    Tray tray([] {}, true);
    const QString started = config_.filePath("started");
    const QString putBack = config_.filePath("put-back");
    // A fix that puts the clipboard back when it is asked to end, and
    // otherwise runs on, as one waiting for a slow program does.
    tray.setFixCommand("/bin/sh", {"-c",
                                   "trap 'echo put back >\"$1\"; exit 0' TERM; echo >\"$0\"; "
                                   "while :; do sleep 1 & wait $!; done",
                                   started, putBack});
    // Here $0 is the file that tells the start and $1 the one written on SIGTERM. The second file
    // can appear only if the script was asked to end and given the time to do it.
    item(tray, "Fix the selection")->trigger();
    const QDeadlineTimer limit(30000);
    while (!QFileInfo::exists(started) && !limit.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    ASSERT_TRUE(QFileInfo::exists(started)) << "the fix never started";

    // No events are processed between this and the check, so the trigger itself has to wait for
    // the script's end.
    item(tray, "Quit")->trigger();
    // Killed, it would have had no chance to.
    EXPECT_TRUE(QFileInfo::exists(putBack)) << "the fix was not waited for, or not asked to end";
}

TEST_F(TrayMenuTest, OpenWindowCallsTheWindowsOpener) {
    Tray tray([this] { ++windowsOpened_; }, true);
    item(tray, "Open the window")->trigger();
    EXPECT_EQ(windowsOpened_, 1);
}

TEST_F(TrayMenuTest, AutostartItemWritesAndRemovesTheEntryAndShowsItsState) {
    {
        Tray tray([] {}, true);
        QAction* autostart = item(tray, "Start on login");
        ASSERT_TRUE(autostart->isCheckable());
        EXPECT_FALSE(autostart->isChecked());
        // One trigger both ticks the item and writes the entry.
        autostart->trigger();
        EXPECT_TRUE(std::filesystem::is_regular_file(entry()));
    }
    // A later start shows the entry that is there.
    Tray later([] {}, true);
    QAction* autostart = item(later, "Start on login");
    EXPECT_TRUE(autostart->isChecked());
    autostart->trigger();
    EXPECT_FALSE(std::filesystem::exists(entry()));
    EXPECT_FALSE(autostart->isChecked());
}

// The choices live in the settings file: an entry with options would
// override them at every login.
TEST_F(TrayMenuTest, AutostartEntryRunsTheBackgroundWithoutOptions) {
    DesktopRequest request;
    request.action = DesktopRequest::Action::Background;
    request.switchLayout = false;
    request.hotkey = "Ctrl+Shift+K";
    // Marks the choices as given on the command line, the case in which they would be most likely
    // to end up in the entry.
    request.hotkeyGiven = request.switchLayoutGiven = request.directionGiven = true;
    request.automatic = false;
    request.direction = Direction::EngRus;
    Tray tray([] {}, true, request);
    ASSERT_TRUE(tray.actions.setAutostart(true));
    std::ifstream file(entry());
    std::stringstream text;
    text << file.rdbuf();
    const std::string entryText = text.str();
    const auto exec = entryText.find("\nExec=");
    ASSERT_NE(exec, std::string::npos) << entryText;
    // "\nExec=" has 6 characters, so the value starts at exec + 6 and ends before the next line
    // break. With exec at 20 and the break at 60 it takes 34 characters from 26 on.
    const std::string line = entryText.substr(exec + 6, entryText.find('\n', exec + 1) - exec - 6);
    EXPECT_TRUE(line.ends_with(" --background")) << line;
    // The first and the last " --" are the same one, so --background, found at the end above, is
    // the sole option.
    EXPECT_EQ(line.find(" --", 0), line.rfind(" --")) << line;
    ASSERT_TRUE(tray.actions.setAutostart(false));
}

} // namespace
} // namespace sorviken::desktop
