// What the program tells the desktop about itself.

#include "DesktopIdentity.h"
#include "ApplicationIdentity.h"
#include "WindowFixture.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <string>
#include <vector>

namespace sorviken::testing {
namespace {

// Checks how the program identifies itself to the desktop: the instance name slipped into argv,
// the application's names and version, and the window icon. The ApplicationArguments tests build
// an argv, let the class add its pair of arguments and read the result back through valuesOf,
// which also checks the closing null pointer. The identity tests call presentToTheDesktop and read
// the values back from QGuiApplication. The theme tests swap in a scratch icon theme and follow
// the process-wide window icon as it changes, or stays, once a window is drawn.
std::vector<std::string> valuesOf(ApplicationArguments& arguments) {
    std::vector<std::string> values;
    for (int i = 0; i < arguments.count(); ++i) {
        values.emplace_back(arguments.values()[i]);
    }
    EXPECT_EQ(arguments.values()[arguments.count()], nullptr) << "argv ends with a null pointer";
    return values;
}

TEST(ApplicationArgumentsTest, PutTheApplicationIdAsInstanceNameAheadOfTheUsersArguments) {
    std::string program = "/usr/bin/sorviken", style = "-style", fusion = "Fusion", name = "-name",
                own = "mine";
    std::vector<char*> argv = {program.data(), style.data(), fusion.data(), name.data(),
                               own.data()};
    // Five arguments go in and seven come out: the added pair sits right behind the program name,
    // ahead of what the user gave.
    ApplicationArguments arguments(static_cast<int>(argv.size()), argv.data());
    // The user's -name comes later, so it is the one that counts.
    EXPECT_EQ(valuesOf(arguments),
              (std::vector<std::string>{"/usr/bin/sorviken", "-name", kApplicationId, "-style",
                                        "Fusion", "-name", "mine"}));
}

TEST(ApplicationArgumentsTest, GiveTheNameBackWhereThePlatformDidNotTakeIt) {
    std::string program = "sorviken", option = "--background";
    std::vector<char*> argv = {program.data(), option.data()};
    ApplicationArguments arguments(static_cast<int>(argv.size()), argv.data());
    // Nothing has consumed the pair, so the count is still 4 here and the call has to bring it
    // back to 2.
    arguments.dropNameUnlessTaken();
    EXPECT_EQ(valuesOf(arguments), (std::vector<std::string>{"sorviken", "--background"}));
}

TEST(ApplicationArgumentsTest, LeaveTheRestAloneWhereThePlatformTookTheName) {
    std::string program = "sorviken", option = "--background";
    std::vector<char*> argv = {program.data(), option.data()};
    ApplicationArguments arguments(static_cast<int>(argv.size()), argv.data());
    // As the X11 platform does: the arguments it takes are squeezed out.
    char** values = arguments.values();
    // Before this the array reads program, "-name", id, "--background", null. Moving entry 3 to
    // entry 1 and ending the list at entry 2 leaves what a platform that consumed the pair would
    // leave.
    values[1] = values[3];
    values[2] = nullptr;
    // count() gives a reference, so the shorter length is written into the object itself. The next
    // call must then see that the pair is gone and not remove "--background" in its place.
    arguments.count() = 2;
    arguments.dropNameUnlessTaken();
    EXPECT_EQ(valuesOf(arguments), (std::vector<std::string>{"sorviken", "--background"}));
}

TEST(ApplicationArgumentsTest, WorkWithNoArgumentsAtAll) {
    char* argv[] = {nullptr};
    // Without even a program name there is nothing to stay in front, so the pair starts at index
    // 0.
    ApplicationArguments arguments(0, argv);
    EXPECT_EQ(valuesOf(arguments), (std::vector<std::string>{"-name", kApplicationId}));
}

TEST(DesktopIdentityTest, NamesTheApplicationByItsAsciiIdAndGivesEveryWindowTheIcon) {
    presentToTheDesktop();
    const QString id = QString::fromLatin1(kApplicationId);
    // The end is moved back by one to leave out the array's terminating null, which would fail the
    // test for characters above the space.
    ASSERT_TRUE(std::all_of(std::begin(kApplicationId), std::end(kApplicationId) - 1, [](char c) {
        return c > ' ' && c < 0x7f;
    })) << "the window class is a Latin-1 property: the id must be ASCII";
    EXPECT_EQ(QGuiApplication::applicationName(), id);
    EXPECT_EQ(QGuiApplication::desktopFileName(), id);
    EXPECT_EQ(QGuiApplication::applicationVersion(), QString::fromLatin1(kApplicationVersion));
    EXPECT_TRUE(QGuiApplication::applicationDisplayName() == id)
        << "a display name of its own would be appended to the window's caption";

    const QList<QSize> sizes = QGuiApplication::windowIcon().availableSizes();
    for (const int size : {SORVIKEN_ICON_SIZES}) {
        EXPECT_TRUE(sizes.contains(QSize(size, size)))
            << "no " << size << "x" << size << " picture";
    }
}

TEST(DesktopIdentityTest, TheBuiltInPicturesShowTheIcon) {
    const QIcon icon = applicationIcon();
    ASSERT_FALSE(icon.isNull());
    const QImage picture = icon.pixmap(QSize(48, 48)).toImage();
    // The sample points below are laid out for 48 by 48 pixels; at another size they would fall on
    // other parts of the key cap.
    ASSERT_EQ(picture.size(), QSize(48, 48));
    // The key cap is opaque in the middle and blue at its edge; the corners,
    // outside its rounding, are transparent.
    EXPECT_EQ(qAlpha(picture.pixel(24, 24)), 255);
    const QColor edge = picture.pixelColor(24, 5);
    // The margin asks for a clear blue, not an exact shade: with red at 60, blue must be at least
    // 101.
    EXPECT_GT(edge.blue(), edge.red() + 40) << edge.name().toStdString();
    EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0);
}

// An icon theme of its own in a scratch folder for one test, with or without
// a picture for the application id; the theme the process had comes back
// afterwards.
class ThemeIconTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        // The old paths and name are saved before anything is changed, since TearDown restores the
        // process-wide theme from them.
        searchPaths_ = QIcon::themeSearchPaths();
        themeName_ = QIcon::themeName();
        const QDir theme(folder_.filePath(QStringLiteral("icons/scratch")));
        ASSERT_TRUE(theme.mkpath(QStringLiteral("48x48/apps")));
        QFile index(theme.filePath(QStringLiteral("index.theme")));
        ASSERT_TRUE(index.open(QIODevice::WriteOnly));
        // An icon theme is found through its index.theme, and only folders listed under
        // Directories are searched. The one folder here holds 48-pixel pictures.
        index.write("[Icon Theme]\nName=Scratch\nDirectories=48x48/apps\n\n"
                    "[48x48/apps]\nSize=48\nType=Fixed\n");
        index.close();
        // The search path is the parent folder and the theme's name is the folder inside it, so
        // the two together lead to icons/scratch.
        QIcon::setThemeSearchPaths({folder_.filePath(QStringLiteral("icons"))});
        QIcon::setThemeName(QStringLiteral("scratch"));
        // Sets the window icon afresh, so that each test starts from the built-in one whatever an
        // earlier test left behind.
        presentToTheDesktop();
    }

    void TearDown() override {
        QIcon::setThemeSearchPaths(searchPaths_);
        QIcon::setThemeName(themeName_);
        presentToTheDesktop();
    }

    // A picture of one colour by the application id, as a theme would carry.
    void putIntoTheTheme(QColor colour) {
        QImage picture(48, 48, QImage::Format_ARGB32);
        picture.fill(colour);
        // The file carries the application id as its name, because a theme is asked for an icon by
        // name.
        const QString name = QStringLiteral("icons/scratch/48x48/apps/%1.png")
                                 .arg(QString::fromLatin1(kApplicationId));
        ASSERT_TRUE(picture.save(folder_.filePath(name)));
    }

    static QColor windowIconColour() {
        // The ratio of 1.0 keeps the picture at 48 pixels on a scaled screen too, so (24, 24)
        // stays its middle.
        return QGuiApplication::windowIcon()
            .pixmap(QSize(48, 48), 1.0)
            .toImage()
            .pixelColor(24, 24);
    }

private:
    QTemporaryDir folder_;
    QStringList searchPaths_;
    QString themeName_;
};

TEST_F(ThemeIconTest, TheThemesIconTakesOverOnceTheWindowIsDrawn) {
    putIntoTheTheme(Qt::red);
    QWidget window;
    preferTheThemesIconOnceDrawn(window);
    EXPECT_NE(windowIconColour(), QColor(Qt::red)) << "the built-in icon until the window is drawn";
    window.show();
    // Drawing happens in the event loop after show() returns, so the new icon has to be waited
    // for.
    ASSERT_TRUE(waitFor([] { return windowIconColour() == QColor(Qt::red); }))
        << "the theme's icon never came: " << windowIconColour().name().toStdString();
}

TEST_F(ThemeIconTest, TheBuiltInIconStaysWhereTheThemeHasNone) {
    EXPECT_TRUE(themesIcon({QSize(48, 48)}).isNull());
    const QColor builtIn = windowIconColour();
    QWidget window;
    preferTheThemesIconOnceDrawn(window);
    window.show();
    // The watcher leaves once it has looked.
    ASSERT_TRUE(waitFor([&] { return window.findChildren<QObject*>().isEmpty(); }));
    EXPECT_EQ(windowIconColour(), builtIn);
    EXPECT_FALSE(QGuiApplication::windowIcon().isNull());
}

TEST_F(ThemeIconTest, TheThemesIconComesAtTheSizesAskedFor) {
    putIntoTheTheme(Qt::green);
    const QIcon themed = themesIcon({QSize(16, 16), QSize(32, 32)});
    ASSERT_FALSE(themed.isNull());
    // The theme holds a single 48-pixel picture, so the 16 and 32 listed here come from the
    // request and not from the theme's folders.
    EXPECT_EQ(themed.availableSizes(), (QList<QSize>{QSize(16, 16), QSize(32, 32)}));
    EXPECT_EQ(themed.pixmap(QSize(32, 32), 1.0).toImage().pixelColor(16, 16), QColor(Qt::green));
}

} // namespace
} // namespace sorviken::testing
