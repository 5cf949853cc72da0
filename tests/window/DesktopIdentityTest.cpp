// What the program tells the desktop about itself.

#include "DesktopIdentity.h"
#include "ApplicationIdentity.h"
#include "WindowFixture.h"

#include <QGuiApplication>

#include <algorithm>
#include <string>
#include <vector>

namespace sorviken::testing {
namespace {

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
    arguments.dropNameUnlessTaken();
    EXPECT_EQ(valuesOf(arguments), (std::vector<std::string>{"sorviken", "--background"}));
}

TEST(ApplicationArgumentsTest, LeaveTheRestAloneWhereThePlatformTookTheName) {
    std::string program = "sorviken", option = "--background";
    std::vector<char*> argv = {program.data(), option.data()};
    ApplicationArguments arguments(static_cast<int>(argv.size()), argv.data());
    // As the X11 platform does: the arguments it takes are squeezed out.
    char** values = arguments.values();
    values[1] = values[3];
    values[2] = nullptr;
    arguments.count() = 2;
    arguments.dropNameUnlessTaken();
    EXPECT_EQ(valuesOf(arguments), (std::vector<std::string>{"sorviken", "--background"}));
}

TEST(ApplicationArgumentsTest, WorkWithNoArgumentsAtAll) {
    char* argv[] = {nullptr};
    ApplicationArguments arguments(0, argv);
    EXPECT_EQ(valuesOf(arguments), (std::vector<std::string>{"-name", kApplicationId}));
}

TEST(DesktopIdentityTest, NamesTheApplicationByItsAsciiIdAndGivesEveryWindowTheIcon) {
    presentToTheDesktop();
    const QString id = QString::fromLatin1(kApplicationId);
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
    ASSERT_EQ(picture.size(), QSize(48, 48));
    // The key cap is opaque in the middle and blue at its edge; the corners,
    // outside its rounding, are transparent.
    EXPECT_EQ(qAlpha(picture.pixel(24, 24)), 255);
    const QColor edge = picture.pixelColor(24, 5);
    EXPECT_GT(edge.blue(), edge.red() + 40) << edge.name().toStdString();
    EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0);
}

} // namespace
} // namespace sorviken::testing
