#include "PortalTrigger.h"
#include "PortalRequest.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace sorviken::desktop::wayland {
namespace {

struct TriggerCase {
    std::string hotkey;
    std::string trigger;
};

void PrintTo(const TriggerCase& c, std::ostream* out) {
    *out << '"' << c.hotkey << '"';
}

class PortalTriggerTest : public ::testing::TestWithParam<TriggerCase> {};

// As the user writes the key for --hotkey, and as the portal is given it:
// the modifiers in the shortcut syntax's names and order, the key by its
// XKB name, which is the small letter for a letter key.
TEST_P(PortalTriggerTest, WritesTheKeyInTheShortcutSyntax) {
    const HotkeyParse parsed = parseHotkey(GetParam().hotkey);
    ASSERT_TRUE(parsed.hotkey) << parsed.error;
    EXPECT_EQ(portalTrigger(*parsed.hotkey), GetParam().trigger);
}

INSTANTIATE_TEST_SUITE_P(
    Hotkeys, PortalTriggerTest,
    ::testing::Values(TriggerCase{"Pause", "Pause"}, TriggerCase{"Ctrl+Shift+K", "CTRL+SHIFT+k"},
                      TriggerCase{"Shift+Ctrl+K", "CTRL+SHIFT+k"},
                      TriggerCase{"Meta+Alt+F12", "ALT+LOGO+F12"},
                      TriggerCase{"Ctrl+Space", "CTRL+space"}, TriggerCase{"Ctrl+!", "CTRL+exclam"},
                      TriggerCase{"Ctrl+PgDown", "CTRL+Next"},
                      TriggerCase{"Alt+Shift+Meta+Ctrl+Print", "CTRL+ALT+SHIFT+LOGO+Print"}));

TEST(PortalRequestPathTest, IsDerivedFromTheUniqueNameAndTheToken) {
    EXPECT_EQ(portalRequestPath(QStringLiteral(":1.42"), QStringLiteral("sorviken_1_ab")),
              QStringLiteral("/org/freedesktop/portal/desktop/request/1_42/sorviken_1_ab"));
    EXPECT_EQ(portalRequestPath(QStringLiteral(":12.3.4"), QStringLiteral("t")),
              QStringLiteral("/org/freedesktop/portal/desktop/request/12_3_4/t"));
}

TEST(PortalTokenTest, IsAPathElementAndNewEachTime) {
    const QString first = portalToken();
    const QString second = portalToken();
    const QRegularExpression pathElement(QStringLiteral("^[A-Za-z0-9_]+$"));
    EXPECT_TRUE(pathElement.match(first).hasMatch()) << first.toStdString();
    EXPECT_TRUE(pathElement.match(second).hasMatch()) << second.toStdString();
    EXPECT_NE(first, second);
}

} // namespace
} // namespace sorviken::desktop::wayland
