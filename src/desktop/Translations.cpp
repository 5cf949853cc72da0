#include "Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace sorviken::desktop {

std::vector<QTranslator*> installTranslations(const QLocale& locale) {
    std::vector<QTranslator*> installed;
    const auto install = [&](const QString& name, const QString& folder) {
        auto* translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(locale, name, QStringLiteral("_"), folder) &&
            QCoreApplication::installTranslator(translator)) {
            installed.push_back(translator);
        } else {
            delete translator;
        }
    };
    // Built into the program from translations/*.ts (src/app/).
    install(QStringLiteral("sorviken"), QStringLiteral(":/i18n"));
    // Qt's own words (a message box's buttons), where the system has them.
    install(QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    return installed;
}

} // namespace sorviken::desktop
