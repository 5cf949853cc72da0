#include "DesktopActions.h"

#include "Autostart.h"
#include "DirectionOptions.h"
#include "FixConversion.h"
#include "LayoutSwitch.h"
#include "Messages.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcessEnvironment>
#include <QStringDecoder>

#include <cstdio>

namespace sorviken::desktop {

namespace {

// How long a fix that is asked to end may take to put the clipboard back.
constexpr int kFinishMilliseconds = 5000;

// messageText of a message in the user's language, for the log and the
// balloon alike.
QString qtMessageText(const QString& message) {
    return QString::fromStdString(messageText(message.toStdString()));
}

// Said by both ways of reading the clipboard.
QString noTextMessage() {
    return DesktopActions::tr("the clipboard holds no text");
}

// What every failed read of the clipboard ends with.
QString leftAsItWas(const QString& message) {
    return DesktopActions::tr("%1; the clipboard was left as it was").arg(message);
}

// How long the clipboard's owner may take to give its text to the clipboard
// action: a program that answers at all does so at once.
constexpr std::chrono::milliseconds kClipboardReadLimit = std::chrono::seconds(3);

// How long the last fix is remembered, for a second press that undoes it.
constexpr qint64 kRememberFixMilliseconds = 120'000;

// The direction the background program was given, as an option.
std::optional<QString> directionArgument(const DesktopRequest& request) {
    for (const DirectionOption& option : kDirectionOptions) {
        if (option.automatic == request.automatic &&
            (request.automatic || option.direction == request.direction)) {
            return QString::fromStdString(directionOptionSpelling(option));
        }
    }
    return std::nullopt;
}

constexpr char kNoLayoutSwitch[] = "--no-layout-switch";

// --fix-selection with the direction and the layout switch the background
// program was given.
QStringList fixSelectionArguments(const DesktopRequest& request) {
    QStringList arguments = {QStringLiteral("--fix-selection")};
    if (const auto direction = directionArgument(request)) {
        arguments.push_back(*direction);
    }
    if (!request.switchLayout) {
        arguments.push_back(QString::fromLatin1(kNoLayoutSwitch));
    }
    return arguments;
}

} // namespace

DesktopActions::DesktopActions(const DesktopRequest& request, ClipboardReader clipboardReader,
                               std::function<void()> openWindow, QObject* parent)
    : QObject(parent), request_(request), openWindow_(std::move(openWindow)),
      fixProgram_(QCoreApplication::applicationFilePath()),
      fixArguments_(fixSelectionArguments(request)), clipboardReader_(std::move(clipboardReader)),
      clipboardLimit_(kClipboardReadLimit) {}

DesktopActions::~DesktopActions() {
    clipboardRead_.reset();
    finishFixing();
}

void DesktopActions::setFixCommand(const QString& program, const QStringList& arguments) {
    fixProgram_ = program;
    fixArguments_ = arguments;
    customFixCommand_ = true;
}

void DesktopActions::setChoices(const DesktopRequest& request) {
    request_ = request;
    if (!customFixCommand_) {
        fixArguments_ = fixSelectionArguments(request);
    }
}

void DesktopActions::reportDone(FixKind kind, const std::string& original,
                                const std::string& converted) {
    // For the session's log: a fix that went well needs no balloon.
    say(fixStatus(kind));
    if (notifyAfterFix_) {
        notifier_.notify(kind, original, converted);
    }
}

void DesktopActions::setClipboardReader(ClipboardReader reader, std::chrono::milliseconds limit) {
    clipboardReader_ = std::move(reader);
    clipboardLimit_ = limit;
}

void DesktopActions::setKeyboardLayouts(std::shared_ptr<KeyboardLayouts> layouts) {
    layouts_ = std::move(layouts);
}

void DesktopActions::openWindow() {
    openWindow_();
}

void DesktopActions::tell(const QString& message, bool isError) {
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    emit told(message, isError);
}

bool DesktopActions::autostartEnabled() const {
    return desktop::autostartEnabled(processEnvironment);
}

bool DesktopActions::setAutostart(bool enabled) {
    std::string error;
    if (!setAutostartEnabled(processEnvironment, enabled, backgroundCommand(), error)) {
        tell(QString::fromStdString(messageText(error)), true);
        return false;
    }
    return true;
}

void DesktopActions::finishFixing() {
    if (!fixing_) {
        return;
    }
    // Destroying a running QProcess kills it (SIGKILL), which would leave
    // the fixed text on the clipboard in place of the user's.
    QProcess* running = fixing_.get();
    running->terminate();
    if (!running->waitForFinished(kFinishMilliseconds) && fixing_) {
        say("the running fix did not end when asked to; it is stopped, and the clipboard may "
            "hold its text");
        fixing_->kill();
        fixing_->waitForFinished(kFinishMilliseconds);
    }
    fixing_.reset();
}

void DesktopActions::quit() {
    // A read that still runs has changed nothing yet: it is simply stopped.
    clipboardRead_.reset();
    finishFixing();
    QCoreApplication::quit();
}

void DesktopActions::fixSelection() {
    // A press while a fix runs, or the key's auto-repeat, starts no second one.
    if (fixing_) {
        return;
    }
    // The fix puts the clipboard back when it is done, and the clipboard
    // action would write its text in between.
    if (clipboardRead_) {
        tell(qtMessageText(tr("the clipboard is being fixed; the selection was left as it was, "
                              "press the key again in a moment")),
             true);
        return;
    }
    // A process of its own, so that it can leave the clipboard served by a
    // child of its own when no clipboard manager takes it.
    fixing_ = std::make_unique<QProcess>();
    // What it tells the user comes on standard error; what it fixed, to be
    // remembered, on standard output.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromUtf8(kRememberedFixVariable), QStringLiteral("1"));
    fixing_->setProcessEnvironment(environment);
    connect(fixing_.get(), &QProcess::started, this, [this] {
        if (lastFix_ && lastFixAt_.elapsed() < kRememberFixMilliseconds) {
            const std::string record = encodeRememberedFix(*lastFix_);
            fixing_->write(record.data(), static_cast<qint64>(record.size()));
        }
        fixing_->closeWriteChannel();
    });
    connect(fixing_.get(), &QProcess::finished, this, [this](int status, QProcess::ExitStatus) {
        const QByteArray done = fixing_->readAllStandardOutput();
        std::optional<FixKind> kind;
        if (auto fixed =
                decodeRememberedFix(std::string_view(done.data(), std::size_t(done.size())));
            status == 0 && fixed) {
            const bool recent = lastFix_ && lastFixAt_.elapsed() < kRememberFixMilliseconds;
            kind = kindOfFix(*fixed, recent ? lastFix_ : std::nullopt);
            lastFix_ = std::move(fixed);
            lastFixAt_.start();
        }
        const QString said = QString::fromLocal8Bit(fixing_->readAllStandardError()).trimmed();
        if (!said.isEmpty() && status == 0 && !kind) {
            // Nothing was fixed, as the user asked (the key is off in that
            // program): for the log only.
            std::fprintf(stderr, "%s\n", said.toLocal8Bit().constData());
        } else if (!said.isEmpty()) {
            tell(said, status != 0);
        } else if (status == 0 && kind) {
            reportDone(*kind, lastFix_->original, lastFix_->converted);
        } else if (status == 0) {
            say(fixStatus(FixKind::Selection));
        }
        fixing_.release()->deleteLater();
    });
    connect(fixing_.get(), &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            tell(QString::fromStdString(messageText(fixing_->errorString().toStdString())), true);
            fixing_.release()->deleteLater();
        }
    });
    fixing_->start(fixProgram_, fixArguments_);
}

void DesktopActions::fixClipboard() {
    // One read at a time: the item is off while one runs.
    if (clipboardRead_) {
        return;
    }
    // The fix has the clipboard in its care until it puts it back.
    if (fixing_) {
        tell(qtMessageText(tr("the selection is being fixed; the clipboard was left as it was")),
             true);
        return;
    }
    if (!clipboardReader_) {
        QString text = QGuiApplication::clipboard()->text();
        if (text.isEmpty()) {
            tell(qtMessageText(noTextMessage()), true);
            return;
        }
        replaceClipboardText(std::move(text));
        return;
    }
    clipboardRead_ = std::make_unique<ClipboardReadTask>(
        clipboardReader_, clipboardLimit_,
        [this](ClipboardRead read) { finishClipboardRead(std::move(read)); });
    emit clipboardReadChanged(true);
}

void DesktopActions::finishClipboardRead(ClipboardRead read) {
    // Its thread has ended; it is deleted once this call is over.
    clipboardRead_.release()->deleteLater();
    emit clipboardReadChanged(false);
    using Outcome = ClipboardRead::Outcome;
    switch (read.outcome) {
    case Outcome::Text: {
        // Kept byte for byte or not at all: a decoder that replaced broken
        // bytes would put text back that the user never had.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        QString text = decoder.decode(QByteArrayView(read.utf8));
        if (decoder.hasError()) {
            tell(qtMessageText(leftAsItWas(tr("the clipboard's text is not valid UTF-8"))), true);
            return;
        }
        replaceClipboardText(std::move(text));
        return;
    }
    case Outcome::NoText:
        tell(qtMessageText(noTextMessage()), true);
        return;
    case Outcome::NoAnswer: {
        const QString seconds =
            QString::number(static_cast<double>(clipboardLimit_.count()) / 1000.0);
        tell(qtMessageText(leftAsItWas(
                 tr("the program that owns the clipboard did not answer in %1 s").arg(seconds))),
             true);
        return;
    }
    case Outcome::Replaced:
        tell(qtMessageText(leftAsItWas(tr("another program took the clipboard while it was read"))),
             true);
        return;
    case Outcome::NoDisplay:
        tell(qtMessageText(leftAsItWas(tr("the display could not be reached"))), true);
        return;
    case Outcome::Cancelled:
        return;
    }
}

void DesktopActions::replaceClipboardText(QString text) {
    const QByteArray utf8 = text.toUtf8();
    const std::string replacement =
        replacementOfSelection(FixRequest{request_.direction, request_.automatic, {}, false},
                               std::string_view(utf8.data(), std::size_t(utf8.size())));
    // Decoded as the text was: a byte-order mark at its start is a character
    // of the text, which QString::fromUtf8 would drop.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    // Qt's own connection serves it from here on, as any copy of ours.
    QGuiApplication::clipboard()->setText(decoder.decode(QByteArrayView(replacement)));
    reportDone(FixKind::Clipboard, std::string(utf8.data(), std::size_t(utf8.size())), replacement);
    if (layouts_) {
        RememberedFix done{std::string(utf8.data(), std::size_t(utf8.size())),
                           replacement,
                           {},
                           std::nullopt,
                           std::nullopt};
        switchLayoutAfterFix(*layouts_, std::nullopt, done);
    }
}

std::vector<std::string> DesktopActions::backgroundCommand() const {
    // The choices live in the settings file, which the program reads at
    // every start: an entry with options would override them at each login.
    return {QCoreApplication::applicationFilePath().toStdString(), "--background"};
}

} // namespace sorviken::desktop
