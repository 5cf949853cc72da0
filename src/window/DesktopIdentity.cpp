#include "DesktopIdentity.h"

#include "ApplicationIdentity.h"

#include <QDirIterator>
#include <QGuiApplication>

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
    // the icon theme, one picture for each size.
    QIcon builtIn;
    QDirIterator pictures(QStringLiteral(":/icons"), QDir::Files, QDirIterator::Subdirectories);
    while (pictures.hasNext()) {
        builtIn.addFile(pictures.next());
    }
    return QIcon::fromTheme(QString::fromLatin1(kApplicationId), builtIn);
}

} // namespace sorviken
