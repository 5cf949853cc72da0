/*
 * Checks the texts a user sees under several locales. Each check installs the translations for one
 * locale, builds or asks for the texts while they are in place, and removes them again, so the
 * next check starts from the untranslated English. The installed translations are state of the
 * whole application, which is why their lifetime is tied to a scope.
 */
#include "Translations.h"

#include "Settings.h"
#include "TrayMenu.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace sorviken::desktop {
namespace {

// Installs the translations for a locale for one test, and removes them.
class WithLocale {
public:
    // Owns the translators that were installed; an empty list leaves nothing to remove.
    explicit WithLocale(const char* name) : installed_(installTranslations(QLocale(name))) {}
    ~WithLocale() {
        for (QTranslator* translator : installed_) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }

private:
    std::vector<QTranslator*> installed_;
};

// Builds a new tray for each call, so that its texts are made under the translations installed at
// that moment. Separators have no caption and are left out, so the result has the seven items
// alone.
QStringList menuTexts() {
    DesktopRequest request;
    DesktopActions actions(request, {}, [] {});
    TrayMenu tray(actions, true);
    QStringList texts;
    for (QAction* action : tray.menu().actions()) {
        if (!action->isSeparator()) {
            texts << action->text();
        }
    }
    return texts;
}

TEST(TranslationsTest, TheTrayIsInRussianUnderARussianLocaleAndInEnglishElsewhere) {
    const QStringList russian = {"Исправить выделенное",
                                 "Исправить буфер обмена",
                                 "Открыть окно",
                                 "Приостановить",
                                 "Запускать при входе",
                                 "Настройки…",
                                 "Выход"};
    const QStringList english = {"Fix the selection",
                                 "Fix the clipboard",
                                 "Open the window",
                                 "Pause",
                                 "Start on login",
                                 "Settings…",
                                 "Quit"};
    struct Case {
        const char* locale;
        // Refers to one of the two lists above, which outlive the loop.
        const QStringList& expected;
    };
    // Russian is expected for the language with or without a country. uk_UA shows that another
    // language in Cyrillic letters gets English.
    for (const Case& c : {Case{"ru_RU", russian}, Case{"ru", russian}, Case{"C", english},
                          Case{"en_GB", english}, Case{"de_DE", english}, Case{"uk_UA", english}}) {
        // Needs a name: an unnamed object would be destroyed at the end of this statement, before
        // the menu is built.
        const WithLocale locale(c.locale);
        EXPECT_EQ(menuTexts(), c.expected) << c.locale;
    }
}

TEST(TranslationsTest, DirectionsAndNoticesFollowTheLocale) {
    {
        const WithLocale locale("ru_RU");
        EXPECT_EQ(directionTitle(true, Direction::Full), QString::fromUtf8("автоматически"));
        EXPECT_EQ(directionTitle(false, Direction::Full), QString::fromUtf8("в обе стороны"));
        // Goes through the class's own tr, so the text is looked up in the context of
        // DesktopActions.
        EXPECT_EQ(DesktopActions::tr("the clipboard holds no text"),
                  QString::fromUtf8("в буфере обмена нет текста"));
    }
    // The block above has ended and removed the translators, so the English texts must be back.
    EXPECT_EQ(directionTitle(true, Direction::Full), QStringLiteral("automatic"));
    EXPECT_EQ(directionTitle(false, Direction::EngRus), QStringLiteral("ENG -> RUS"));
}

} // namespace
} // namespace sorviken::desktop
