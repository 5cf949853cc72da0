#pragma once

// The messages that the user sees outside a terminal (the tray, the
// settings window, the notifications) in the user's language: Russian
// where the locale is Russian, English, the language of the sources,
// otherwise.

namespace sorviken::desktop {

// Loads the program's translation for the locale, where it has one; after
// the QApplication is made.
void installTranslations();

} // namespace sorviken::desktop
