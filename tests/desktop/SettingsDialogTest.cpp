/*
 * Drives the settings dialog with key events and clicks, and compares what it shows with the files
 * it reads and writes. Each test has a temporary configuration folder, reached through
 * testEnvironment, so files must be written before the dialog is constructed. saveOrWhyNot returns
 * nothing on success and the reason otherwise, so a false result means saved. Some tests pass no
 * platform, while others pass FakeKeys to play a desktop where a key may be taken.
 */
#include "SettingsDialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace sorviken::desktop {
namespace {

// The configuration folder of each test's own, as the dialog's environment.
std::string testConfigHome;
// Compares the characters, not the pointers. Any other variable is reported as unset, so the real
// environment of whoever runs the tests does not show through.
const char* testEnvironment(const char* name) {
    return std::string_view(name) == "XDG_CONFIG_HOME" ? testConfigHome.c_str() : nullptr;
}

class SettingsDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so nothing is written when
        // the temporary folder could not be made.
        ASSERT_TRUE(home_.isValid());
        testConfigHome = home_.path().toStdString();
        folder_ = settingsFolder(testEnvironment);
        // The settings lie in a folder below the temporary one, and write() would fail without a
        // word if it did not exist.
        std::filesystem::create_directories(folder_);
    }

    void write(const std::string& name, const std::string& text) {
        std::ofstream(folder_ / name, std::ios::binary) << text;
    }
    // A missing file reads as empty text. Where the difference matters, a test has to ask whether
    // the file exists.
    std::string read(const std::string& name) {
        std::ifstream in(folder_ / name, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }

    // A key pressed into the focused control, as the window system sends it.
    static void press(QWidget& widget, int key, Qt::KeyboardModifiers modifiers = {}) {
        // sendEvent delivers at once and returns after the widget has handled the event, so the
        // event may live on the stack and no event loop is needed.
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(&widget, &event);
    }

    QTemporaryDir home_;
    std::filesystem::path folder_;
};

TEST_F(SettingsDialogTest, ShowsTheFilesChoicesAndSavesThemWithItsOtherKeys) {
    write("settings.conf", "[General]\nhotkey=F9\ndirection=rus-eng\nnotify=true\n"
                           "excluded-programs=xterm\nfuture-key=kept\n");
    SettingsDialog dialog(nullptr, testEnvironment);
    EXPECT_EQ(dialog.hotkeyEdit().text().toStdString(), "F9");
    // Index 2 is rus-eng. Index 1, chosen further down, is saved as EngRus with the automatic
    // choice off.
    EXPECT_EQ(dialog.directionBox().currentIndex(), 2);
    const DesktopSettings shown = dialog.shownSettings();
    EXPECT_EQ(shown, readSettings(folder_ / "settings.conf").settings);

    press(dialog.hotkeyEdit(), Qt::Key_Control, Qt::ControlModifier);
    EXPECT_EQ(dialog.hotkeyEdit().text().toStdString(), "F9") << "a modifier alone is no key";
    press(dialog.hotkeyEdit(), Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(dialog.hotkeyEdit().text().toStdString(), "Ctrl+Shift+K");
    dialog.directionBox().setCurrentIndex(1);
    // The spaces around the name must go. With xterm from the file that makes two programs;
    // "steam" adds none, and the spelling first entered is the one saved.
    dialog.programName().setText("  Steam ");
    dialog.addProgramButton().click();
    dialog.programName().setText("steam");
    dialog.addProgramButton().click(); // already listed, ignoring case
    EXPECT_EQ(dialog.programList().count(), 2);

    const auto whyNot = dialog.saveOrWhyNot();
    ASSERT_FALSE(whyNot) << whyNot->toStdString();
    const SettingsRead saved = readSettings(folder_ / "settings.conf");
    EXPECT_TRUE(saved.warnings.empty());
    EXPECT_EQ(saved.settings.hotkey, "Ctrl+Shift+K");
    EXPECT_FALSE(saved.settings.automatic);
    EXPECT_EQ(saved.settings.direction, Direction::EngRus);
    EXPECT_TRUE(saved.settings.notifyAfterFix);
    EXPECT_EQ(saved.settings.excludedPrograms, (std::vector<std::string>{"xterm", "Steam"}));
    // The dialog has no field for this key, so it survives only if saving starts from what the
    // file already holds.
    EXPECT_NE(read("settings.conf").find("future-key=kept"), std::string::npos);
}

TEST_F(SettingsDialogTest, AKeyTheFixItselfSendsIsRefusedAndNothingIsSaved) {
    write("settings.conf", "[General]\nhotkey=F9\n");
    SettingsDialog dialog(nullptr, testEnvironment);
    press(dialog.hotkeyEdit(), Qt::Key_C, Qt::ControlModifier);
    // A refused key is still shown, together with a message. The refusal takes effect on saving,
    // and the file must then be the same byte for byte.
    EXPECT_EQ(dialog.hotkeyEdit().text().toStdString(), "Ctrl+C");
    EXPECT_FALSE(dialog.hotkeyMessage().text().isEmpty());
    const auto whyNot = dialog.saveOrWhyNot();
    ASSERT_TRUE(whyNot);
    EXPECT_EQ(read("settings.conf"), "[General]\nhotkey=F9\n");
    // Another key makes it savable again.
    press(dialog.hotkeyEdit(), Qt::Key_Pause);
    EXPECT_FALSE(dialog.saveOrWhyNot());
    EXPECT_EQ(readSettings(folder_ / "settings.conf").settings.hotkey, "Pause");
}

// A window system that holds keys, with some taken by other programs.
class FakeKeys : public DesktopPlatform {
public:
    std::string name() const override { return "fake"; }
    int fixSelection(const FixRequest&) override { return 1; }
    bool holdsHotkeys() const override { return true; }
    // Notes each key before deciding, so that tests can see which ones the dialog tried. F9 plays
    // the key another program holds: null is returned and the reason goes into error.
    std::unique_ptr<SessionHotkey> holdHotkey(const Hotkey& hotkey, std::string& error) override {
        tried.push_back(hotkey.text);
        if (hotkey.text == "F9") {
            error = "taken";
            return nullptr;
        }
        return std::make_unique<SessionHotkey>();
    }
    ClipboardReader clipboardReader() const override { return {}; }
    std::shared_ptr<KeyboardLayouts> keyboardLayouts(std::string&) const override {
        return nullptr;
    }
    std::string focusedProgram() const override { return "mousepad"; }
    // Empty unless a test fills it in, which stands for a desktop that leaves the key to this
    // program.
    std::vector<std::string> hotkeySettingsCommand() const override { return elsewhere; }

    std::vector<std::string> tried;
    std::vector<std::string> elsewhere;
};

TEST_F(SettingsDialogTest, SaysWhereADesktopThatHoldsTheKeyKeepsIt) {
    FakeKeys own;
    // The dialog is a temporary that lives to the end of this statement, long enough for the
    // search for its label.
    EXPECT_EQ(SettingsDialog(&own, testEnvironment).findChild<QLabel*>("hotkeyElsewhere"), nullptr);
    FakeKeys desktops;
    desktops.elsewhere = {"gnome-extensions", "prefs", "sorviken@sorviken.org"};
    SettingsDialog dialog(&desktops, testEnvironment);
    EXPECT_NE(dialog.findChild<QLabel*>("hotkeyElsewhere"), nullptr);
}

TEST_F(SettingsDialogTest, AKeyTakenByAnotherProgramIsSaidAndNotSaved) {
    write("settings.conf", "[General]\nhotkey=Pause\n");
    FakeKeys keys;
    SettingsDialog dialog(&keys, testEnvironment);
    press(dialog.hotkeyEdit(), Qt::Key_F9);
    // The message must name the key as well as the reason the platform gave.
    EXPECT_NE(dialog.hotkeyMessage().text().indexOf("F9"), -1);
    EXPECT_NE(dialog.hotkeyMessage().text().indexOf("taken"), -1)
        << dialog.hotkeyMessage().text().toStdString();
    EXPECT_TRUE(dialog.saveOrWhyNot());
    EXPECT_EQ(readSettings(folder_ / "settings.conf").settings.hotkey, "Pause");
    // The key the settings hold is the background program's own: not tried.
    press(dialog.hotkeyEdit(), Qt::Key_Pause);
    // F9 appears once, although a save was attempted in between, and Pause not at all. This has to
    // be checked before F10 is pressed, as that key is tried too.
    EXPECT_EQ(keys.tried, std::vector<std::string>{"F9"});
    press(dialog.hotkeyEdit(), Qt::Key_F10);
    EXPECT_FALSE(dialog.saveOrWhyNot());
    EXPECT_EQ(readSettings(folder_ / "settings.conf").settings.hotkey, "F10");
}

TEST_F(SettingsDialogTest, OffersTheFocusedProgramToExclude) {
    FakeKeys keys;
    SettingsDialog dialog(&keys, testEnvironment);
    // The field is filled in from the platform's focusedProgram, so one click on the button is
    // enough to exclude it.
    EXPECT_EQ(dialog.programName().text().toStdString(), "mousepad");
    dialog.addProgramButton().click();
    ASSERT_FALSE(dialog.saveOrWhyNot());
    EXPECT_EQ(readSettings(folder_ / "settings.conf").settings.excludedPrograms,
              std::vector<std::string>{"mousepad"});
}

TEST_F(SettingsDialogTest, WritesAWordListOnlyWhenItWasEdited) {
    write("keep-words", "# names\nIvanov\n");
    {
        SettingsDialog dialog(nullptr, testEnvironment);
        EXPECT_EQ(dialog.keepWords().toPlainText().toStdString(), "# names\nIvanov\n");
        ASSERT_FALSE(dialog.saveOrWhyNot());
        // The list of words was neither present nor edited, so saving must not create an empty
        // file for it.
        EXPECT_FALSE(std::filesystem::exists(folder_ / "words"));
        // The text ends without a line break, while the file is expected to end with one.
        dialog.keepWords().setPlainText("# names\nIvanov\nPetrov");
        ASSERT_FALSE(dialog.saveOrWhyNot());
    }
    EXPECT_EQ(read("keep-words"), "# names\nIvanov\nPetrov\n");
}

TEST_F(SettingsDialogTest, AWordListThatMayNotBeReadIsNotOfferedForEditing) {
    // A folder in place of the list cannot be read as text. The editor is then read-only, and
    // saving the other settings must still succeed and leave the folder where it is.
    std::filesystem::create_directory(folder_ / "keep-words");
    SettingsDialog dialog(nullptr, testEnvironment);
    EXPECT_TRUE(dialog.keepWords().isReadOnly());
    ASSERT_FALSE(dialog.saveOrWhyNot());
    EXPECT_TRUE(std::filesystem::is_directory(folder_ / "keep-words"));
}

} // namespace
} // namespace sorviken::desktop
