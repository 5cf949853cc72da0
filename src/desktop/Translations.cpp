#include "Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace sorviken::desktop {

void installTranslations() {
    // Built into the program from translations/*.ts (src/app/).
    auto* ours = new QTranslator(QCoreApplication::instance());
    if (ours->load(QLocale(), QStringLiteral("sorviken"), QStringLiteral("_"),
                   QStringLiteral(":/i18n"))) {
        QCoreApplication::installTranslator(ours);
    } else {
        delete ours;
    }
    // Qt's own words (a message box's buttons), where the system has them.
    auto* toolkit = new QTranslator(QCoreApplication::instance());
    if (toolkit->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(toolkit);
    } else {
        delete toolkit;
    }
}

} // namespace sorviken::desktop
