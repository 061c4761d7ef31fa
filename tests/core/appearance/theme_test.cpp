/*
 * Pins down the theme catalogue. There are fourteen entries, with the desktop-following "system"
 * theme first and thirteen fixed themes after it in a set order. Each fixed theme has fixed
 * colours. Theme::find matches ids exactly and falls back to the system theme. Equality uses the
 * id only. The highlight colour depends on isDark, and the app's red and the desktop colours
 * change with light or dark appearance.
 */
#include "appearance/theme.h"

#include <gtest/gtest.h>

#include <optional>

using namespace kelp;

namespace {

// One expected catalogue entry. isDark is optional because the system theme has no fixed darkness.
// The four colours are given as 24-bit hex values for Rgba::fromHex.
struct CatalogueRow {
    const char16_t* id;
    const char16_t* name;
    std::optional<bool> isDark;
    std::uint32_t background, text, accent, link;
};

// The fixed themes, in catalogue order after the desktop-following first one.
const CatalogueRow kFixedThemes[] = {
    {u"vazir-dark", u"Vazir Night", true, 0x1F2023, 0xDCDCDC, 0xF2675E, 0x6FB3F2},
    {u"contrast", u"High Contrast", false, 0xFFFFFF, 0x000000, 0x0057D9, 0x0057D9},
    {u"charcoal", u"Charcoal", true, 0x2B2E33, 0xE4E4E4, 0xF5A04A, 0xF5A04A},
    {u"solar-light", u"Solar Light", false, 0xFDF6E3, 0x586E75, 0xCB4B16, 0x268BD2},
    {u"solar-dark", u"Solar Dark", true, 0x002B36, 0x93A1A1, 0x2AA198, 0x268BD2},
    {u"midnight", u"Midnight Purple", true, 0x282A36, 0xF1F1EC, 0x50FA7B, 0xFF79C6},
    {u"mint-dark", u"Mint Dark", true, 0x1E2A30, 0xE6EEF0, 0x3DD6C4, 0xF07178},
    {u"cobalt", u"Cobalt", true, 0x193549, 0xFFFFFF, 0xFFC600, 0x3AD900},
    {u"paper", u"Paper", false, 0xF7F3EA, 0x3B3A36, 0x2E7D6B, 0x2E7D6B},
    {u"duo-light", u"Duotone Light", false, 0xFAF8F5, 0x2D2006, 0xB29762, 0x063289},
    {u"duo-sea", u"Duotone Sea", true, 0x1D262F, 0x88B4E7, 0x34FEBB, 0x34FEBB},
    {u"rose", u"Rose", false, 0xFFF7F7, 0x4A2F35, 0xD6336C, 0xD6336C},
    {u"graphite", u"Graphite", true, 0x161618, 0xC9C9CC, 0x9BA3AF, 0x7AA2F7},
};

} // namespace

TEST(Theme, CatalogueHoldsFourteenThemesInOrderWithTheirColours) {
    const QList<Theme>& all = Theme::all();
    // ASSERT rather than EXPECT stops the test on a wrong count, so the loop below never reads
    // past the 13 rows of kFixedThemes.
    ASSERT_EQ(all.size(), 14);

    const Theme& system = all.front();
    EXPECT_EQ(system.id, QStringLiteral("system"));
    EXPECT_EQ(system.name, QStringLiteral("Vazir"));
    EXPECT_FALSE(system.isDark.has_value());
    EXPECT_EQ(system.background.role(), ThemeColor::Role::systemBackground);
    EXPECT_EQ(system.text.role(), ThemeColor::Role::systemText);
    // The system theme has no fixed accent or link. Both use the app's red, which changes with the
    // appearance.
    EXPECT_EQ(system.accent, Theme::kelpRed());
    EXPECT_EQ(system.link, Theme::kelpRed());

    for (qsizetype i = 1; i < all.size(); ++i) {
        // Row i - 1 matches catalogue index i, because index 0 is the system theme, which has no
        // row.
        const CatalogueRow& row = kFixedThemes[i - 1];
        const Theme& theme = all[i];
        SCOPED_TRACE(theme.id.toStdString());
        EXPECT_EQ(theme.id, QString::fromUtf16(row.id));
        EXPECT_EQ(theme.name, QString::fromUtf16(row.name));
        EXPECT_EQ(theme.isDark, row.isDark);
        for (const ThemeColor& colour : {theme.background, theme.text, theme.accent, theme.link})
            EXPECT_TRUE(colour.isFixed());
        EXPECT_EQ(theme.background.value(), Rgba::fromHex(row.background));
        EXPECT_EQ(theme.text.value(), Rgba::fromHex(row.text));
        EXPECT_EQ(theme.accent.value(), Rgba::fromHex(row.accent));
        EXPECT_EQ(theme.link.value(), Rgba::fromHex(row.link));
        // Fixed colours do not follow the appearance.
        EXPECT_EQ(theme.background.resolved(true), theme.background.resolved(false));
    }
}

// Lookup must match the id exactly. A wrong case, a leading space, an unknown id or an empty id
// all fall back to the system theme, whose name is "Vazir".
TEST(Theme, FindMatchesIdExactlyAndFallsBackToTheSystemTheme) {
    const struct {
        const char16_t* id;
        const char16_t* expectedName;
    } cases[] = {
        {u"cobalt", u"Cobalt"}, {u"graphite", u"Graphite"}, {u"system", u"Vazir"},  {u"", u"Vazir"},
        {u"System", u"Vazir"},  {u"Cobalt", u"Vazir"},      {u"no-such", u"Vazir"}, {u" cobalt", u"Vazir"},
    };
    for (const auto& c : cases) {
        const QString id = QString::fromUtf16(c.id);
        EXPECT_EQ(Theme::find(id).name, QString::fromUtf16(c.expectedName)) << id.toStdString();
    }
    // Checks that find returns the real colours and not just the right name.
    EXPECT_EQ(Theme::find(QStringLiteral("cobalt")).background.value().hexName(), QStringLiteral("#193549"));
    // The lookup hands out the catalogue's own entry.
    EXPECT_EQ(&Theme::find(QStringLiteral("rose")), &Theme::all()[12]);
}

// A copy with a different background and name still equals the original, because equality compares
// ids alone.
TEST(Theme, EqualityIsByIdAlone) {
    Theme recoloured = Theme::find(QStringLiteral("paper"));
    recoloured.background = Rgba::fromHex(0x123456);
    recoloured.name = QStringLiteral("Other");
    EXPECT_EQ(recoloured, Theme::find(QStringLiteral("paper")));
    EXPECT_NE(Theme::find(QStringLiteral("paper")), Theme::find(QStringLiteral("rose")));
}

TEST(Theme, HighlightIsTheDarkVariantOnlyForDarkThemes) {
    const Rgba light{247, 228, 99, 0.55};
    const Rgba dark{230, 200, 74, 0.35};
    for (const Theme& theme : Theme::all()) {
        SCOPED_TRACE(theme.id.toStdString());
        // isDark == true is false both for false and for an empty optional, so light themes and
        // the system theme get the light variant.
        EXPECT_EQ(theme.highlight(), theme.isDark == true ? dark : light);
    }
    // The desktop-following theme gets the light variant whatever the appearance.
    EXPECT_EQ(Theme::find(QString()).highlight(), light);
}

TEST(Theme, KelpRedAndDesktopColoursFollowTheAppearance) {
    const ThemeColor red = Theme::kelpRed();
    EXPECT_FALSE(red.isFixed());
    EXPECT_EQ(red.resolved(false).hexName(), QStringLiteral("#D7433B"));
    EXPECT_EQ(red.resolved(true).hexName(), QStringLiteral("#F2675E"));
    // value() on a colour that follows the appearance gives its light variant.
    EXPECT_EQ(red.value(), Theme::kelpRedLight);

    const Theme& system = Theme::all().front();
    // The system text and background change with the appearance, and in dark mode they still
    // differ from each other.
    EXPECT_NE(system.text.resolved(false), system.text.resolved(true));
    EXPECT_NE(system.background.resolved(false), system.background.resolved(true));
    EXPECT_NE(system.text.resolved(true), system.background.resolved(true));
}
