#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace kelp {

// An sRGB colour as plain bytes, with an alpha between 0 and 1.
struct Rgba {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    double alpha = 1.0;

    // 0xRRGGBB, opaque.
    static constexpr Rgba fromHex(std::uint32_t rgb) {
        return Rgba{std::uint8_t((rgb >> 16) & 0xFF), std::uint8_t((rgb >> 8) & 0xFF),
                    std::uint8_t(rgb & 0xFF), 1.0};
    }
    // "#RRGGBB", upper case; the alpha is not part of it.
    QString hexName() const;

    friend constexpr bool operator==(const Rgba&, const Rgba&) = default;
};

// One colour of a theme: either a fixed value, or one that depends on the appearance in effect and
// is resolved each time it is drawn (the desktop's text colours, or the adaptive Kelp red).
class ThemeColor {
public:
    enum class Role {
        fixed,
        systemText,       // the desktop's text colour
        systemBackground, // the desktop's text background colour
        kelpRed,          // Theme::kelpRedLight or Theme::kelpRedDark
    };

    constexpr ThemeColor(Rgba value) : m_role(Role::fixed), m_value(value) {} // NOLINT: implicit on purpose
    static constexpr ThemeColor dynamic(Role role) { return ThemeColor(role); }

    Role role() const { return m_role; }
    bool isFixed() const { return m_role == Role::fixed; }
    // The fixed value. Dynamic roles give their light-appearance value.
    Rgba value() const { return resolved(false); }
    // The value in a light or dark appearance. The desktop's own colours are only known to the GUI,
    // which reads them from the palette; here they stand in as black on white and light grey on
    // near-black.
    Rgba resolved(bool darkAppearance) const;

    friend bool operator==(const ThemeColor& a, const ThemeColor& b) {
        return a.m_role == b.m_role && (a.m_role != Role::fixed || a.m_value == b.m_value);
    }

private:
    explicit constexpr ThemeColor(Role role) : m_role(role) {}

    Role m_role = Role::fixed;
    Rgba m_value;
};

// A colour theme of the editor and the window. Immutable; two themes are the same theme exactly
// when their ids match.
struct Theme {
    QString id;   // stored in the preferences as the theme choice
    QString name; // shown in the Themes settings pane
    // true: forces dark appearance; false: forces light; absent: follows the desktop.
    std::optional<bool> isDark;
    ThemeColor background;
    ThemeColor text;
    ThemeColor accent;
    ThemeColor link;

    static constexpr Rgba kelpRedLight = Rgba::fromHex(0xD7433B);
    static constexpr Rgba kelpRedDark = Rgba::fromHex(0xF2675E);

    // The catalogue, in display order. The first entry ("system") is the default and the fallback.
    static const QList<Theme>& all();
    // The theme with exactly this id (case-sensitive), else the first theme of the catalogue.
    static const Theme& find(QStringView id);
    // The adaptive red: kelpRedDark when the appearance in effect is dark, else kelpRedLight.
    static ThemeColor kelpRed() { return ThemeColor::dynamic(ThemeColor::Role::kelpRed); }

    // Background of highlighted text. A theme that follows the desktop always gets the light variant.
    Rgba highlight() const;

    friend bool operator==(const Theme& a, const Theme& b) { return a.id == b.id; }
};

} // namespace kelp
