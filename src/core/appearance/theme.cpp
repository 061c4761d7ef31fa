/*
 * Builds the theme catalogue once and implements the colour helpers declared with it.
 * buildCatalogue makes the adaptive "system" theme from dynamic colour roles, and makes every
 * other theme through make, which turns 0xRRGGBB integers into opaque fixed colours. Theme::all
 * caches the catalogue in a function-local static, and find scans it by id. ThemeColor::resolved
 * turns a role into a concrete colour for a light or dark appearance.
 */
#include "theme.h"

namespace kelp {
namespace {

// Each Rgba from fromHex converts implicitly into a fixed ThemeColor.
Theme make(const char16_t* id, const char16_t* name, std::optional<bool> isDark, std::uint32_t background,
           std::uint32_t text, std::uint32_t accent, std::uint32_t link) {
    return Theme{QString::fromUtf16(id),    QString::fromUtf16(name), isDark,
                 Rgba::fromHex(background), Rgba::fromHex(text),      Rgba::fromHex(accent),
                 Rgba::fromHex(link)};
}

QList<Theme> buildCatalogue() {
    // Its isDark is empty, so it follows the desktop, and every colour is a dynamic role. It must
    // stay first because find and EditorStyle's default theme both take the catalogue's front.
    const Theme system{QStringLiteral("system"),
                       QStringLiteral("Vazir"),
                       std::nullopt,
                       ThemeColor::dynamic(ThemeColor::Role::systemBackground),
                       ThemeColor::dynamic(ThemeColor::Role::systemText),
                       Theme::kelpRed(),
                       Theme::kelpRed()};
    return {
        system,
        make(u"vazir-dark", u"Vazir Night", true, 0x1F2023, 0xDCDCDC, 0xF2675E, 0x6FB3F2),
        make(u"contrast", u"High Contrast", false, 0xFFFFFF, 0x000000, 0x0057D9, 0x0057D9),
        make(u"charcoal", u"Charcoal", true, 0x2B2E33, 0xE4E4E4, 0xF5A04A, 0xF5A04A),
        make(u"solar-light", u"Solar Light", false, 0xFDF6E3, 0x586E75, 0xCB4B16, 0x268BD2),
        make(u"solar-dark", u"Solar Dark", true, 0x002B36, 0x93A1A1, 0x2AA198, 0x268BD2),
        make(u"midnight", u"Midnight Purple", true, 0x282A36, 0xF1F1EC, 0x50FA7B, 0xFF79C6),
        make(u"mint-dark", u"Mint Dark", true, 0x1E2A30, 0xE6EEF0, 0x3DD6C4, 0xF07178),
        make(u"cobalt", u"Cobalt", true, 0x193549, 0xFFFFFF, 0xFFC600, 0x3AD900),
        make(u"paper", u"Paper", false, 0xF7F3EA, 0x3B3A36, 0x2E7D6B, 0x2E7D6B),
        make(u"duo-light", u"Duotone Light", false, 0xFAF8F5, 0x2D2006, 0xB29762, 0x063289),
        make(u"duo-sea", u"Duotone Sea", true, 0x1D262F, 0x88B4E7, 0x34FEBB, 0x34FEBB),
        make(u"rose", u"Rose", false, 0xFFF7F7, 0x4A2F35, 0xD6336C, 0xD6336C),
        make(u"graphite", u"Graphite", true, 0x161618, 0xC9C9CC, 0x9BA3AF, 0x7AA2F7),
    };
}

} // namespace

// Each channel is printed as two zero-padded hex digits and then upper-cased. For example, red 7,
// green 200 and blue 0 give "#07C800".
QString Rgba::hexName() const {
    return QStringLiteral("#%1%2%3")
        .arg(uint(red), 2, 16, QLatin1Char('0'))
        .arg(uint(green), 2, 16, QLatin1Char('0'))
        .arg(uint(blue), 2, 16, QLatin1Char('0'))
        .toUpper();
}

Rgba ThemeColor::resolved(bool darkAppearance) const {
    switch (m_role) {
    case Role::fixed:
        // A fixed colour ignores the appearance.
        return m_value;
    case Role::systemText:
        return darkAppearance ? Rgba::fromHex(0xDCDCDC) : Rgba::fromHex(0x000000);
    case Role::systemBackground:
        return darkAppearance ? Rgba::fromHex(0x1E1E1E) : Rgba::fromHex(0xFFFFFF);
    case Role::kelpRed:
        return darkAppearance ? Theme::kelpRedDark : Theme::kelpRedLight;
    }
    // This is reached only for a role value outside the listed enumerators, and it returns the
    // stored value.
    return m_value;
}

const QList<Theme>& Theme::all() {
    // Built on first use. Later calls return the same list, so the references that find hands out
    // stay valid.
    static const QList<Theme> catalogue = buildCatalogue();
    return catalogue;
}

const Theme& Theme::find(QStringView id) {
    const QList<Theme>& catalogue = all();
    for (const Theme& theme : catalogue) {
        if (theme.id == id)
            return theme;
    }
    // An unknown id, including an empty one, yields the "system" theme. The catalogue is never
    // empty, so front() always has an entry.
    return catalogue.front();
}

Rgba Theme::highlight() const {
    // value_or(false) sends a theme with no forced appearance to the light variant. The dark
    // variant is dimmer and more transparent.
    if (isDark.value_or(false))
        return Rgba{230, 200, 74, 0.35};
    return Rgba{247, 228, 99, 0.55};
}

} // namespace kelp
