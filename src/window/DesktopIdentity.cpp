#include "DesktopIdentity.h"

#include "ApplicationIdentity.h"

#include <QDirIterator>
#include <QEvent>
#include <QGuiApplication>
#include <QImageReader>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace sorviken {

ApplicationArguments::ApplicationArguments(int argc, char** argv)
    : nameOption_("-name"), name_(kApplicationId) {
    values_.reserve(static_cast<std::size_t>(argc) + 3);
    if (argc > 0) {
        values_.push_back(argv[0]);
    }
    values_.push_back(nameOption_.data());
    values_.push_back(name_.data());
    for (int i = 1; i < argc; ++i) {
        values_.push_back(argv[i]);
    }
    count_ = static_cast<int>(values_.size());
    values_.push_back(nullptr);
}

void ApplicationArguments::dropNameUnlessTaken() {
    const auto name = std::find(values_.begin(), values_.begin() + count_, nameOption_.data());
    if (name == values_.begin() + count_) {
        return;
    }
    values_.erase(name, name + 2); // the option and its value
    count_ -= 2;
}

void presentToTheDesktop() {
    // The title is the desktop entry's Name, which the desktop finds through
    // these two. Not the display name: Qt would append that to the window's
    // own caption.
    QGuiApplication::setApplicationName(QString::fromLatin1(kApplicationId));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kApplicationId));
    QGuiApplication::setApplicationVersion(QString::fromLatin1(kApplicationVersion));
    QGuiApplication::setWindowIcon(applicationIcon());
}

QIcon applicationIcon() {
    // Rendered at build time from the same drawing that is installed into
    // the icon theme, one picture for each size. The window system is sent
    // every one of them, so the larger sizes that launchers use stay out.
    // Read as PNG, which they all are: a reader left to find the format out
    // loads every image format plugin installed to ask it.
    QIcon builtIn;
    QDirIterator pictures(QStringLiteral(":/icons"), QDir::Files, QDirIterator::Subdirectories);
    while (pictures.hasNext()) {
        QImageReader picture(pictures.next(), "png");
        picture.setAutoDetectImageFormat(false);
        builtIn.addPixmap(QPixmap::fromImage(picture.read()));
    }
    return builtIn;
}

QIcon themesIcon(const QList<QSize>& sizes) {
    const QIcon themed = QIcon::fromTheme(QString::fromLatin1(kApplicationId));
    if (themed.isNull()) {
        return {};
    }
    // Only the sizes asked for: a theme carries larger pictures too, and a
    // scalable one would otherwise be drawn at every size the theme lists.
    QIcon icon;
    for (const QSize& size : sizes) {
        icon.addPixmap(themed.pixmap(size, 1.0));
    }
    return icon;
}

namespace {

// Waits for the window's first paint event, then, once that drawing is
// done, swaps in the theme's icon.
class ThemeIconOnceDrawn : public QObject {
public:
    explicit ThemeIconOnceDrawn(QWidget& window) : QObject(&window) {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                const QIcon themed = themesIcon(QGuiApplication::windowIcon().availableSizes());
                if (!themed.isNull()) {
                    QGuiApplication::setWindowIcon(themed);
                }
                deleteLater();
            });
        }
        return false;
    }
};

} // namespace

void preferTheThemesIconOnceDrawn(QWidget& window) {
    new ThemeIconOnceDrawn(window);
}

} // namespace sorviken
