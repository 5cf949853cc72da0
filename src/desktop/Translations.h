#pragma once

// The messages that the user sees outside a terminal (the tray, the
// settings window, the notifications) in the user's language: Russian
// where the locale is Russian, English, the language of the sources,
// otherwise.

#include <QLocale>
#include <QTranslator>

#include <vector>

namespace sorviken::desktop {

// Loads the program's translation for `locale`, where it has one, and Qt's
// own; after the QApplication is made. Returns what it installed, owned by
// the application (a test removes them again).
std::vector<QTranslator*> installTranslations(const QLocale& locale = QLocale());

} // namespace sorviken::desktop
