#pragma once

#include <QIcon>

#include <string>
#include <vector>

class QWidget;

namespace sorviken {

// The command line handed to the application object: the program's own,
// with the X11 instance name (the first half of WM_CLASS) set to the
// application id ahead of it, so that a -name the user gives still wins.
// Without it the instance name would be the file name the program was
// started by.
class ApplicationArguments {
public:
    ApplicationArguments(int argc, char** argv);
    ApplicationArguments(const ApplicationArguments&) = delete;
    ApplicationArguments& operator=(const ApplicationArguments&) = delete;

    // For QApplication, which keeps both for as long as it lives.
    int& count() { return count_; }
    char** values() { return values_.data(); }

    // Once the application object exists: only the X11 platform takes
    // -name (and removes it); on any other the pair is taken out here, so
    // that the program's own arguments are as the user gave them.
    void dropNameUnlessTaken();

private:
    std::string nameOption_;
    std::string name_;
    std::vector<char*> values_;
    int count_;
};

// Tells the desktop what the program is, once the application object
// exists: the application id as the application name (the second half of
// WM_CLASS, which the desktop entry's StartupWMClass names) and as the
// desktop entry's name, the version, and the built-in icon for every window.
void presentToTheDesktop();

// The program's icon as built into it: a picture for each size that window
// systems draw a window's icon at.
QIcon applicationIcon();

// Once the window has been drawn for the first time, the desktop theme's
// icon by the application id takes the built-in one's place, where the
// theme has one. Looking it up reads the theme's index and searches its
// folders, which takes longer than the rest of the start-up's icon work
// together; done before the window is shown, it would keep the window from
// the screen for that long.
void preferTheThemesIconOnceDrawn(QWidget& window);

// The theme's icon by the application id at the given sizes, or a null
// icon where the theme has none.
QIcon themesIcon(const QList<QSize>& sizes);

} // namespace sorviken
