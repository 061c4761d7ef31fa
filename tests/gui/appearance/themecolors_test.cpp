#include "appearance/themecolors.h"

#include <gtest/gtest.h>

using namespace kelp;

namespace {

QColor rgb(QRgb value) {
    return QColor::fromRgb(qRgb(qRed(value), qGreen(value), qBlue(value)));
}

QPalette makePalette(const QColor& window, const QColor& windowText, const QColor& base, const QColor& text) {
    QPalette palette;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, windowText);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::Text, text);
    return palette;
}

const QPalette kLight = makePalette(rgb(0xEFEFEF), rgb(0x111111), rgb(0xFFFFFF), rgb(0x000000));
const QPalette kDark = makePalette(rgb(0x2A2A2A), rgb(0xEEEEEE), rgb(0x1B1B1B), rgb(0xDDDDDD));

} // namespace

TEST(ThemeColors, ConversionKeepsBytesAndAlpha) {
    const QColor opaque = ThemeColors::toQColor(Rgba::fromHex(0x193549));
    EXPECT_EQ(opaque, QColor(0x19, 0x35, 0x49));
    const QColor highlight = ThemeColors::highlight(Theme::find(QStringLiteral("cobalt")));
    EXPECT_EQ(highlight.rgb(), qRgb(230, 200, 74));
    EXPECT_NEAR(highlight.alphaF(), 0.35, 0.005);
    EXPECT_NEAR(ThemeColors::highlight(Theme::find(QStringLiteral("system"))).alphaF(), 0.55, 0.005);
}

TEST(ThemeColors, AdaptiveColoursFollowThePaletteInEffect) {
    EXPECT_FALSE(ThemeColors::isDark(kLight));
    EXPECT_TRUE(ThemeColors::isDark(kDark));

    const Theme& system = Theme::find(QString());
    const struct {
        const char* name;
        const QPalette& palette;
        QColor text, background, red;
    } cases[] = {
        {"light", kLight, rgb(0x000000), rgb(0xFFFFFF), rgb(0xD7433B)},
        {"dark", kDark, rgb(0xDDDDDD), rgb(0x1B1B1B), rgb(0xF2675E)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ThemeColors::resolve(system.text, c.palette), c.text);
        EXPECT_EQ(ThemeColors::resolve(system.background, c.palette), c.background);
        EXPECT_EQ(ThemeColors::resolve(system.accent, c.palette), c.red);
        EXPECT_EQ(ThemeColors::resolve(system.link, c.palette), c.red);
        // Fixed theme colours never change with the palette.
        const Theme& paper = Theme::find(QStringLiteral("paper"));
        EXPECT_EQ(ThemeColors::resolve(paper.background, c.palette), rgb(0xF7F3EA));
        EXPECT_EQ(ThemeColors::resolve(paper.text, c.palette), rgb(0x3B3A36));
    }
}
