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
#include <QTabWidget>
#include <QVBoxLayout>

namespace sorviken::desktop {

namespace {

QString utf8(const std::string& text) {
    return QString::fromStdString(text);
}

// The choices of the direction list, in its order.
struct DirectionChoiceRow {
    bool automatic;
    Direction direction;
};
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
    if (!warning.empty()) {
        return std::nullopt;
    }
    return utf8(text.value_or(std::string()));
}

} // namespace

void HotkeyEdit::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // A modifier alone is the start of a combination.
    if (key == Qt::Key_Control || key == Qt::Key_Shift || key == Qt::Key_Alt ||
        key == Qt::Key_Meta || key == Qt::Key_Super_L || key == Qt::Key_Super_R ||
        key == Qt::Key_AltGr || key == Qt::Key_unknown || key == 0) {
        return;
    }
    Qt::KeyboardModifiers modifiers =
        event->modifiers() &
        (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    // Shift+Tab comes as Backtab.
    const int named = key == Qt::Key_Backtab ? int(Qt::Key_Tab) : key;
    const QString text = QKeySequence(QKeyCombination(modifiers, Qt::Key(named)))
                             .toString(QKeySequence::PortableText);
    setText(text);
    emit captured(text);
}

SettingsDialog::SettingsDialog(DesktopPlatform* platform, Environment environment, QWidget* parent)
    : QDialog(parent), platform_(platform), environment_(environment),
      path_(settingsFilePath(environment)) {
    setWindowTitle(QString::fromUtf8("Настройки — %1").arg(utf8(kApplicationTitle)));

    auto* tabs = new QTabWidget(this);

    auto* general = new QWidget(tabs);
    auto* form = new QFormLayout(general);
    hotkey_ = new HotkeyEdit(general);
    hotkey_->setObjectName(QStringLiteral("hotkey"));
    hotkey_->setPlaceholderText(QString::fromUtf8("нажмите клавишу"));
    hotkey_->setToolTip(QString::fromUtf8("Щёлкните здесь и нажмите клавишу или сочетание"));
    auto* defaultKey = new QPushButton(QString::fromUtf8("По умолчанию"), general);
    auto* hotkeyRow = new QHBoxLayout;
    hotkeyRow->addWidget(hotkey_, 1);
    hotkeyRow->addWidget(defaultKey);
    form->addRow(QString::fromUtf8("Клавиша исправления:"), hotkeyRow);
    hotkeyMessage_ = new QLabel(general);
    hotkeyMessage_->setObjectName(QStringLiteral("hotkeyMessage"));
    hotkeyMessage_->setWordWrap(true);
    form->addRow(QString(), hotkeyMessage_);

    direction_ = new QComboBox(general);
    direction_->setObjectName(QStringLiteral("direction"));
    for (const DirectionChoiceRow& row : kDirectionRows) {
        direction_->addItem(utf8(directionTitle(row.automatic, row.direction)));
    }
    form->addRow(QString::fromUtf8("Направление:"), direction_);
    switchLayout_ =
        new QCheckBox(QString::fromUtf8("Переключать раскладку после исправления"), general);
    switchLayout_->setObjectName(QStringLiteral("switchLayout"));
    form->addRow(switchLayout_);
    autostart_ = new QCheckBox(QString::fromUtf8("Запускать при входе"), general);
    autostart_->setObjectName(QStringLiteral("autostart"));
    form->addRow(autostart_);
    notify_ = new QCheckBox(QString::fromUtf8("Уведомлять о каждом исправлении"), general);
    notify_->setObjectName(QStringLiteral("notify"));
    form->addRow(notify_);
    tabs->addTab(general, QString::fromUtf8("Основные"));

    auto* programsPage = new QWidget(tabs);
    auto* programsLayout = new QVBoxLayout(programsPage);
    programsLayout->addWidget(new QLabel(
        QString::fromUtf8("Программы, в которых клавиша ничего не делает (класс окна или app id):"),
        programsPage));
    programs_ = new QListWidget(programsPage);
    programs_->setObjectName(QStringLiteral("programs"));
    programsLayout->addWidget(programs_);
    auto* addRow = new QHBoxLayout;
    programName_ = new QLineEdit(programsPage);
    programName_->setObjectName(QStringLiteral("programName"));
    auto* add = new QPushButton(QString::fromUtf8("Добавить"), programsPage);
    auto* remove = new QPushButton(QString::fromUtf8("Удалить"), programsPage);
    addRow->addWidget(programName_, 1);
    addRow->addWidget(add);
    addRow->addWidget(remove);
    programsLayout->addLayout(addRow);
    tabs->addTab(programsPage, QString::fromUtf8("Исключения"));

    auto* wordsPage = new QWidget(tabs);
    auto* wordsLayout = new QVBoxLayout(wordsPage);
    wordsLayout->addWidget(new QLabel(
        QString::fromUtf8("Слова, которые никогда не исправляются (по одному в строке):"),
        wordsPage));
    keepWords_ = new QPlainTextEdit(wordsPage);
    keepWords_->setObjectName(QStringLiteral("keepWords"));
    wordsLayout->addWidget(keepWords_);
    wordsLayout->addWidget(new QLabel(
        QString::fromUtf8("Свои слова, которые направление «автоматически» знает:"), wordsPage));
    knownWords_ = new QPlainTextEdit(wordsPage);
    knownWords_->setObjectName(QStringLiteral("knownWords"));
    wordsLayout->addWidget(knownWords_);
    tabs->addTab(wordsPage, QString::fromUtf8("Слова"));

    auto* buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Apply | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QString::fromUtf8("OK"));
    buttons->button(QDialogButtonBox::Apply)->setText(QString::fromUtf8("Применить"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8("Отмена"));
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
        hotkey_->setText(QString::fromLatin1(kDefaultHotkey));
        takeHotkey(hotkey_->text());
    });
    connect(add, &QPushButton::clicked, this, &SettingsDialog::addProgram);
    connect(programName_, &QLineEdit::returnPressed, this, &SettingsDialog::addProgram);
    connect(remove, &QPushButton::clicked, this, [this] { delete programs_->currentItem(); });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (save()) {
            accept();
        }
    });
    connect(buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this,
            &SettingsDialog::save);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    SettingsRead read = readSettings(path_);
    for (const std::string& warning : read.warnings) {
        say(warning);
    }
    if (!read.notWritable.empty()) {
        hotkeyMessage_->setText(utf8(read.notWritable));
    }
    savedHotkey_ = read.settings.hotkey;
    showSettings(read.settings);
    autostart_->setChecked(autostartEnabled(environment_));

    const std::filesystem::path folder = settingsFolder(environment_);
    for (auto [edit, name, before] :
         {std::tuple{keepWords_, detection::kKeepWordsFile, &keepWordsBefore_},
          std::tuple{knownWords_, detection::kKnownWordsFile, &knownWordsBefore_}}) {
        std::string warning;
        if (const auto text = wordListText(folder / name, warning)) {
            edit->setPlainText(*text);
            *before = *text;
        } else {
            edit->setPlainText(utf8(warning));
            edit->setReadOnly(true);
            *before = edit->toPlainText();
        }
    }

    hotkey_->setFocus(Qt::OtherFocusReason);
    // The program that had the focus when the window was asked for.
    if (platform_) {
        programName_->setText(utf8(platform_->focusedProgram()));
    }
}

void SettingsDialog::showSettings(const DesktopSettings& settings) {
    hotkey_->setText(utf8(settings.hotkey));
    for (int row = 0; row < int(std::size(kDirectionRows)); ++row) {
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
    hotkeyValid_ = false;
    if (!parsed.hotkey) {
        hotkeyMessage_->setText(utf8(parsed.error));
        return;
    }
    if (const auto refused = whyRefusedAsHotkey(*parsed.hotkey)) {
        hotkeyMessage_->setText(QString::fromUtf8("Эта клавиша не подходит: ") + utf8(*refused));
        return;
    }
    // The key the background program holds is ours; any other one is tried.
    const HotkeyParse saved = parseHotkey(savedHotkey_);
    if (platform_ && platform_->holdsHotkeys() &&
        !(saved.hotkey && *saved.hotkey == *parsed.hotkey)) {
        std::string error;
        if (!platform_->holdHotkey(*parsed.hotkey, error)) {
            hotkeyMessage_->setText(
                QString::fromUtf8("Клавиша %1 уже занята другой программой; выберите другую.")
                    .arg(text));
            return;
        }
    }
    hotkeyValid_ = true;
    hotkeyMessage_->setText(QString::fromUtf8("%1 будет исправлять выделенное.").arg(text));
}

void SettingsDialog::addProgram() {
    const QString name = programName_->text().trimmed();
    if (name.isEmpty() || !programs_->findItems(name, Qt::MatchFixedString).isEmpty()) {
        return;
    }
    programs_->addItem(name);
    programName_->clear();
}

DesktopSettings SettingsDialog::shownSettings() const {
    DesktopSettings settings;
    settings.hotkey = hotkey_->text().toStdString();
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

bool SettingsDialog::save() {
    const auto refuse = [this](const QString& why) {
        QMessageBox::warning(this, windowTitle(), why);
        return false;
    };
    if (!hotkeyValid_) {
        return refuse(QString::fromUtf8("Клавиша не сохранена: ") + hotkeyMessage_->text());
    }
    std::string error;
    const DesktopSettings settings = shownSettings();
    if (!writeSettings(path_, settings, error)) {
        return refuse(QString::fromUtf8("Настройки не сохранены: ") + utf8(error));
    }
    savedHotkey_ = settings.hotkey;
    if (autostart_->isChecked() != autostartEnabled(environment_)) {
        const std::vector<std::string> command = {
            QCoreApplication::applicationFilePath().toStdString(), "--background"};
        if (!setAutostartEnabled(environment_, autostart_->isChecked(), command, error)) {
            autostart_->setChecked(autostartEnabled(environment_));
            return refuse(QString::fromUtf8("Автозапуск не изменён: ") + utf8(error));
        }
    }
    const std::filesystem::path folder = settingsFolder(environment_);
    std::error_code noFolder;
    std::filesystem::create_directories(folder, noFolder);
    for (auto [edit, name, before] :
         {std::tuple{keepWords_, detection::kKeepWordsFile, &keepWordsBefore_},
          std::tuple{knownWords_, detection::kKnownWordsFile, &knownWordsBefore_}}) {
        if (edit->isReadOnly() || edit->toPlainText() == *before) {
            continue;
        }
        QString text = edit->toPlainText();
        if (!text.isEmpty() && !text.endsWith(u'\n')) {
            text += u'\n';
        }
        const QByteArray bytes = text.toUtf8();
        if (!replaceFileContents(
                folder / name, std::string_view(bytes.data(), std::size_t(bytes.size())), error)) {
            return refuse(QString::fromUtf8("Список слов не сохранён: ") + utf8(error));
        }
        *before = edit->toPlainText();
    }
    return true;
}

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
