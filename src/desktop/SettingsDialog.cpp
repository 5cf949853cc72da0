/*
 * Shows the desktop side's choices in a window of three tabs and saves them to where each is kept:
 * the settings file, the login autostart and two word list files. The constructor builds the
 * widgets, connects them and then fills them from what is stored. A key pressed in the hotkey
 * field goes through takeHotkey, whose verdict in `hotkeyValid_` decides whether saveOrWhyNot may
 * write anything. The values last loaded or saved are kept beside the widgets, to tell the user's
 * changes from what was there. OK and Apply both go through save, which shows the reason when
 * something was refused.
 */
#include "SettingsDialog.h"

#include "ApplicationIdentity.h"
#include "Autostart.h"
#include "FileReplacement.h"
#include "Hotkey.h"
#include "Messages.h"
#include "SessionPlatform.h"
#include "UserList.h"
#include "UserWords.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMessageBox>
#include <QProcess>
#include <QTabWidget>
#include <QVBoxLayout>

namespace sorviken::desktop {

namespace {

QString utf8(const std::string& text) {
    return QString::fromStdString(text);
}

// The choices of the direction list, in its order.
struct DirectionChoiceRow {
    // When true, `direction` is not looked at in choosing the row to show.
    bool automatic;
    Direction direction;
};
// A row's place here is its index in the combo box: the constructor adds the items in this order,
// showSettings selects by it and shownSettings reads it back. An item added to the box by any
// other way would shift the two apart.
constexpr DirectionChoiceRow kDirectionRows[] = {
    {true, Direction::Full},
    {false, Direction::EngRus},
    {false, Direction::RusEng},
    {false, Direction::Full},
};

// The text of a word list as the user left it, comments and all; empty
// where there is none, or it may not be read (then it is not offered for
// editing either: saving would replace what it holds).
std::optional<QString> wordListText(const std::filesystem::path& path, std::string& warning) {
    const std::optional<std::string> text = readUserListFile(path, warning);
    // The warning decides, not the missing text: no text without a warning becomes an empty list
    // that can be edited. `warning` must therefore be empty on entry, or a readable list would be
    // held back.
    if (!warning.empty()) {
        return std::nullopt;
    }
    return utf8(text.value_or(std::string()));
}

} // namespace

// The base class's handler is not called, so a key is not typed into the field: the whole
// combination replaces its text.
void HotkeyEdit::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // A modifier alone is the start of a combination.
    if (key == Qt::Key_Control || key == Qt::Key_Shift || key == Qt::Key_Alt ||
        key == Qt::Key_Meta || key == Qt::Key_Super_L || key == Qt::Key_Super_R ||
        key == Qt::Key_AltGr || key == Qt::Key_unknown || key == 0) {
        return;
    }
    // The mask drops the other flags, such as the one for the keypad, which would otherwise put
    // "Num+" into the key's name.
    Qt::KeyboardModifiers modifiers =
        event->modifiers() &
        (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    // Shift+Tab comes as Backtab.
    const int named = key == Qt::Key_Backtab ? int(Qt::Key_Tab) : key;
    // The portable form does not depend on the user's language, which the settings file needs.
    // Shift+Tab arrives as Backtab with Shift held, is renamed above and comes out as "Shift+Tab".
    const QString text = QKeySequence(QKeyCombination(modifiers, Qt::Key(named)))
                             .toString(QKeySequence::PortableText);
    // Shown before it is judged: a key that takeHotkey refuses stays in the field, with the reason
    // under it.
    setText(text);
    emit captured(text);
}

// `platform` may be null, where the session has no supported window system; each use tests for it.
// The dialog keeps the bare pointer, so the platform must outlive it.
SettingsDialog::SettingsDialog(DesktopPlatform* platform, Environment environment, QWidget* parent)
    : QDialog(parent), platform_(platform), environment_(environment),
      path_(settingsFilePath(environment)) {
    setWindowTitle(tr("Settings — %1").arg(utf8(kApplicationTitle)));

    auto* tabs = new QTabWidget(this);

    auto* general = new QWidget(tabs);
    auto* form = new QFormLayout(general);
    hotkey_ = new HotkeyEdit(general);
    hotkey_->setObjectName(QStringLiteral("hotkey"));
    hotkey_->setPlaceholderText(tr("press a key"));
    hotkey_->setToolTip(tr("Click here and press a key or a combination"));
    auto* defaultKey = new QPushButton(tr("Default"), general);
    auto* hotkeyRow = new QHBoxLayout;
    hotkeyRow->addWidget(hotkey_, 1);
    hotkeyRow->addWidget(defaultKey);
    form->addRow(tr("Key that fixes:"), hotkeyRow);
    // Carries takeHotkey's verdict, good or bad, and at the start the reason why the settings file
    // cannot be saved. saveOrWhyNot quotes its text when the key is refused.
    hotkeyMessage_ = new QLabel(general);
    hotkeyMessage_->setObjectName(QStringLiteral("hotkeyMessage"));
    hotkeyMessage_->setWordWrap(true);
    form->addRow(QString(), hotkeyMessage_);
    // Where the desktop keeps the key itself, the window says so and opens
    // that place; the key written here is for the sessions that take it.
    if (const std::vector<std::string> elsewhere =
            platform_ ? platform_->hotkeySettingsCommand() : std::vector<std::string>{};
        !elsewhere.empty()) {
        auto* note = new QLabel(tr("In this session the desktop holds the key; change it in "
                                   "its own settings."),
                                general);
        note->setObjectName(QStringLiteral("hotkeyElsewhere"));
        note->setWordWrap(true);
        auto* open = new QPushButton(tr("Open them"), general);
        open->setAutoDefault(false);
        // The command is captured by value because `elsewhere` ends with this block, long before a
        // click. Its first element is the program, the rest are its arguments.
        connect(open, &QPushButton::clicked, this, [elsewhere] {
            QStringList arguments;
            for (std::size_t i = 1; i < elsewhere.size(); ++i) {
                arguments << utf8(elsewhere[i]);
            }
            // Detached, so the desktop's settings stay open when this window closes.
            QProcess::startDetached(utf8(elsewhere.front()), arguments);
        });
        auto* elsewhereRow = new QHBoxLayout;
        elsewhereRow->addWidget(note, 1);
        elsewhereRow->addWidget(open);
        form->addRow(QString(), elsewhereRow);
    }

    direction_ = new QComboBox(general);
    direction_->setObjectName(QStringLiteral("direction"));
    for (const DirectionChoiceRow& row : kDirectionRows) {
        direction_->addItem(directionTitle(row.automatic, row.direction));
    }
    form->addRow(tr("Direction:"), direction_);
    switchLayout_ = new QCheckBox(tr("Switch the layout after a fix"), general);
    switchLayout_->setObjectName(QStringLiteral("switchLayout"));
    form->addRow(switchLayout_);
    autostart_ = new QCheckBox(tr("Start on login"), general);
    autostart_->setObjectName(QStringLiteral("autostart"));
    form->addRow(autostart_);
    notify_ = new QCheckBox(tr("Show a notification after each fix"), general);
    notify_->setObjectName(QStringLiteral("notify"));
    form->addRow(notify_);
    tabs->addTab(general, tr("General"));

    auto* programsPage = new QWidget(tabs);
    auto* programsLayout = new QVBoxLayout(programsPage);
    programsLayout->addWidget(new QLabel(
        tr("Programs where the key does nothing (window class or app id):"), programsPage));
    programs_ = new QListWidget(programsPage);
    programs_->setObjectName(QStringLiteral("programs"));
    programsLayout->addWidget(programs_);
    auto* addRow = new QHBoxLayout;
    programName_ = new QLineEdit(programsPage);
    programName_->setObjectName(QStringLiteral("programName"));
    auto* add = new QPushButton(tr("Add"), programsPage);
    addProgram_ = add;
    auto* remove = new QPushButton(tr("Remove"), programsPage);
    addRow->addWidget(programName_, 1);
    addRow->addWidget(add);
    addRow->addWidget(remove);
    programsLayout->addLayout(addRow);
    tabs->addTab(programsPage, tr("Programs"));

    auto* wordsPage = new QWidget(tabs);
    auto* wordsLayout = new QVBoxLayout(wordsPage);
    wordsLayout->addWidget(new QLabel(tr("Words never converted (one a line):"), wordsPage));
    keepWords_ = new QPlainTextEdit(wordsPage);
    keepWords_->setObjectName(QStringLiteral("keepWords"));
    wordsLayout->addWidget(keepWords_);
    wordsLayout->addWidget(
        new QLabel(tr("Words of your own that the automatic direction knows:"), wordsPage));
    knownWords_ = new QPlainTextEdit(wordsPage);
    knownWords_->setObjectName(QStringLiteral("knownWords"));
    wordsLayout->addWidget(knownWords_);
    tabs->addTab(wordsPage, tr("Words"));

    auto* buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Apply | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("OK"));
    buttons->button(QDialogButtonBox::Apply)->setText(tr("Apply"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(buttons);

    connect(hotkey_, &HotkeyEdit::captured, this, [this](const QString& hotkey) {
        takeHotkey(hotkey);
        // Captured: the keys go on to the window again (Tab, Return).
        direction_->setFocus(Qt::TabFocusReason);
    });
    // Never pressed by Return: that saves the window.
    defaultKey->setAutoDefault(false);
    add->setAutoDefault(false);
    remove->setAutoDefault(false);
    connect(defaultKey, &QPushButton::clicked, this, [this] {
        // setText does not emit `captured`, so the check is called by hand; the default key can be
        // refused like any other.
        hotkey_->setText(QString::fromLatin1(kDefaultHotkey));
        takeHotkey(hotkey_->text());
    });
    connect(add, &QPushButton::clicked, this, &SettingsDialog::addProgram);
    connect(programName_, &QLineEdit::returnPressed, this, &SettingsDialog::addProgram);
    // Deleting an item also takes it out of its list. With no current item the pointer is null and
    // nothing happens.
    connect(remove, &QPushButton::clicked, this, [this] { delete programs_->currentItem(); });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // The window closes only after a full save; otherwise it stays open with what the user
        // entered.
        if (save()) {
            accept();
        }
    });
    connect(buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this,
            &SettingsDialog::save);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Filled after the connections are made, yet no check of the key runs: setting the field's
    // text does not emit `captured`, so the stored key is shown without being tried.
    SettingsRead read = readSettings(path_);
    for (const std::string& warning : read.warnings) {
        say(warning);
    }
    // Said on opening rather than after the user's edits, since writeSettings will refuse this
    // file for the same reason.
    if (!read.notWritable.empty()) {
        hotkeyMessage_->setText(utf8(read.notWritable));
    }
    // Kept apart from the field, which changes with each key pressed; takeHotkey needs the stored
    // one to know which key is already ours.
    savedHotkey_ = read.settings.hotkey;
    showSettings(read.settings);
    // Start on login is not part of the settings file, so its state is asked for and saved
    // separately.
    autostart_->setChecked(autostartEnabled(environment_));

    const std::filesystem::path folder = settingsFolder(environment_);
    // Ties each editor to its file name and to the member that remembers its loaded text;
    // saveOrWhyNot goes through the same three when it writes.
    for (auto [edit, name, before] :
         {std::tuple{keepWords_, detection::kKeepWordsFile, &keepWordsBefore_},
          std::tuple{knownWords_, detection::kKnownWordsFile, &knownWordsBefore_}}) {
        std::string warning;
        if (const auto text = wordListText(folder / name, warning)) {
            edit->setPlainText(*text);
            *before = *text;
        } else {
            // The reason stands where the list would be. Read-only is also the mark by which
            // saveOrWhyNot passes over this editor, so the warning is never written out as words.
            edit->setPlainText(utf8(warning));
            edit->setReadOnly(true);
            *before = edit->toPlainText();
        }
    }

    hotkey_->setFocus(Qt::OtherFocusReason);
    // The program that had the focus when the window was asked for.
    if (platform_) {
        // Only a suggestion in the input field: the program is not excluded until it is added to
        // the list and saved.
        programName_->setText(utf8(platform_->focusedProgram()));
    }
}

void SettingsDialog::showSettings(const DesktopSettings& settings) {
    hotkey_->setText(utf8(settings.hotkey));
    for (int row = 0; row < int(std::size(kDirectionRows)); ++row) {
        // An automatic setting matches the first row alone, whatever direction it carries. A pair
        // that no row has, such as (false, None), leaves the selection as it was.
        if (kDirectionRows[row].automatic == settings.automatic &&
            (settings.automatic || kDirectionRows[row].direction == settings.direction)) {
            direction_->setCurrentIndex(row);
        }
    }
    switchLayout_->setChecked(settings.switchLayout);
    notify_->setChecked(settings.notifyAfterFix);
    programs_->clear();
    for (const std::string& program : settings.excludedPrograms) {
        programs_->addItem(utf8(program));
    }
}

void SettingsDialog::takeHotkey(const QString& text) {
    const HotkeyParse parsed = parseHotkey(text.toStdString());
    // Cleared first, so that each early return below leaves the key refused and the message saying
    // why.
    hotkeyValid_ = false;
    if (!parsed.hotkey) {
        hotkeyMessage_->setText(utf8(parsed.error));
        return;
    }
    if (const auto refused = whyRefusedAsHotkey(*parsed.hotkey)) {
        hotkeyMessage_->setText(tr("This key cannot be used: ") + utf8(*refused));
        return;
    }
    // The key the background program holds is ours; any other one is tried.
    const HotkeyParse saved = parseHotkey(savedHotkey_);
    // Holding the key is the test of whether it is free. Our own saved key is left out of it,
    // since the background program's hold would make it look taken. The two are compared as parsed
    // keys, and a saved text that does not parse counts as no key of ours. Where the platform is
    // missing or does not hold keys, the key is accepted untried.
    if (platform_ && platform_->holdsHotkeys() &&
        !(saved.hotkey && *saved.hotkey == *parsed.hotkey)) {
        std::string error;
        if (!platform_->holdHotkey(*parsed.hotkey, error)) {
            hotkeyMessage_->setText(
                tr("The key %1 is taken by another program; choose another one.").arg(text));
            return;
        }
    }
    hotkeyValid_ = true;
    hotkeyMessage_->setText(tr("%1 will fix the selection.").arg(text));
}

void SettingsDialog::addProgram() {
    const QString name = programName_->text().trimmed();
    // MatchFixedString ignores case, so "Firefox" is not added beside "firefox". A name refused as
    // a duplicate stays in the field.
    if (name.isEmpty() || !programs_->findItems(name, Qt::MatchFixedString).isEmpty()) {
        return;
    }
    programs_->addItem(name);
    programName_->clear();
}

DesktopSettings SettingsDialog::shownSettings() const {
    DesktopSettings settings;
    settings.hotkey = hotkey_->text().toStdString();
    // A combo box with nothing selected gives -1; max turns that into row 0, the automatic one,
    // instead of reading before the table.
    const DirectionChoiceRow& row = kDirectionRows[std::max(0, direction_->currentIndex())];
    settings.automatic = row.automatic;
    settings.direction = row.direction;
    settings.switchLayout = switchLayout_->isChecked();
    settings.notifyAfterFix = notify_->isChecked();
    for (int i = 0; i < programs_->count(); ++i) {
        settings.excludedPrograms.push_back(programs_->item(i)->text().toStdString());
    }
    return settings;
}

// Returns none on success, otherwise the reason to show. The steps run in order (settings file,
// autostart, word lists) and the first failure ends them; what was saved before it stays saved, so
// a second try may find part of the work done.
std::optional<QString> SettingsDialog::saveOrWhyNot() {
    const auto refuse = [](const QString& why) { return std::optional<QString>(why); };
    if (!hotkeyValid_) {
        return refuse(tr("The key was not saved: ") + hotkeyMessage_->text());
    }
    std::string error;
    const DesktopSettings settings = shownSettings();
    if (!writeSettings(path_, settings, error)) {
        return refuse(tr("The settings were not saved: ") + utf8(error));
    }
    // Moved on only after the write succeeded: from here on takeHotkey treats the new key as ours
    // and does not try it again.
    savedHotkey_ = settings.hotkey;
    // Compared with the state as it is now, not as it was when the window opened, so an unchanged
    // choice touches nothing.
    if (autostart_->isChecked() != autostartEnabled(environment_)) {
        const std::vector<std::string> command = {
            QCoreApplication::applicationFilePath().toStdString(), "--background"};
        if (!setAutostartEnabled(environment_, autostart_->isChecked(), command, error)) {
            // Puts the box back to the real state, so the next save does not take the failed
            // choice for a new wish.
            autostart_->setChecked(autostartEnabled(environment_));
            return refuse(tr("Start on login was not changed: ") + utf8(error));
        }
    }
    const std::filesystem::path folder = settingsFolder(environment_);
    std::error_code noFolder;
    std::filesystem::create_directories(folder, noFolder);
    for (auto [edit, name, before] :
         {std::tuple{keepWords_, detection::kKeepWordsFile, &keepWordsBefore_},
          std::tuple{knownWords_, detection::kKnownWordsFile, &knownWordsBefore_}}) {
        // An untouched list is not written: a file that did not exist is not made, and a change
        // made to it elsewhere while the window was open survives.
        if (edit->isReadOnly() || edit->toPlainText() == *before) {
            continue;
        }
        QString text = edit->toPlainText();
        // Ends the last line: "foo" is written as "foo\n". An emptied editor stays empty and gives
        // an empty file, not one blank line.
        if (!text.isEmpty() && !text.endsWith(u'\n')) {
            text += u'\n';
        }
        const QByteArray bytes = text.toUtf8();
        // `bytes` is a named variable because the view only points into it. The remembered text
        // moves on after each success, so if the second list fails, the next try writes that one
        // alone.
        if (!replaceFileContents(
                folder / name, std::string_view(bytes.data(), std::size_t(bytes.size())), error)) {
            return refuse(tr("The word list was not saved: ") + utf8(error));
        }
        *before = edit->toPlainText();
    }
    return std::nullopt;
}

bool SettingsDialog::save() {
    const std::optional<QString> whyNot = saveOrWhyNot();
    if (whyNot) {
        QMessageBox::warning(this, windowTitle(), *whyNot);
    }
    return !whyNot;
}

// Needs a QApplication already made. `platform` is declared before `dialog`, so it is destroyed
// after it and the dialog's pointer stays good; it may be null, and the window then works without
// trying keys or suggesting a program. The result is 0 for Cancel as well.
int runSettingsWindow() {
    std::string noPlatform;
    const std::unique_ptr<DesktopPlatform> platform =
        platformForSession(processEnvironment, noPlatform);
    SettingsDialog dialog(platform.get(), processEnvironment);
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
    dialog.exec();
    return 0;
}

} // namespace sorviken::desktop
