#include "windowtheme.h"

#include "appearance/themecolors.h"

namespace kelp::WindowTheme {
namespace {

struct Colours {
    QColor window, windowText, base, alternateBase, text, button, buttonText, mid, dark, light, shadow;
    QColor disabledText, placeholder, toolTipBase, toolTipText;
};

QPalette build(const Colours& c) {
    QPalette p;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        p.setColor(group, QPalette::Window, c.window);
        p.setColor(group, QPalette::WindowText, disabled ? c.disabledText : c.windowText);
        p.setColor(group, QPalette::Base, c.base);
        p.setColor(group, QPalette::AlternateBase, c.alternateBase);
        p.setColor(group, QPalette::Text, disabled ? c.disabledText : c.text);
        p.setColor(group, QPalette::Button, c.button);
        p.setColor(group, QPalette::ButtonText, disabled ? c.disabledText : c.buttonText);
        p.setColor(group, QPalette::BrightText, Qt::white);
        p.setColor(group, QPalette::Light, c.light);
        p.setColor(group, QPalette::Midlight, c.light);
        p.setColor(group, QPalette::Mid, c.mid);
        p.setColor(group, QPalette::Dark, c.dark);
        p.setColor(group, QPalette::Shadow, c.shadow);
        p.setColor(group, QPalette::PlaceholderText, c.placeholder);
        p.setColor(group, QPalette::ToolTipBase, c.toolTipBase);
        p.setColor(group, QPalette::ToolTipText, c.toolTipText);
    }
    return p;
}

// Black or white, whichever reads better on `background`.
QColor textOn(const QColor& background) {
    const double luminance =
        0.2126 * background.redF() + 0.7152 * background.greenF() + 0.0722 * background.blueF();
    return luminance > 0.6 ? QColor(0x1D, 0x1D, 0x1F) : QColor(Qt::white);
}

} // namespace

QPalette darkPalette() {
    return build({QColor(0x26, 0x27, 0x2A), QColor(0xE8, 0xE8, 0xEA), QColor(0x1E, 0x1F, 0x22),
                  QColor(0x2C, 0x2D, 0x31), QColor(0xE8, 0xE8, 0xEA), QColor(0x3A, 0x3B, 0x3F),
                  QColor(0xE8, 0xE8, 0xEA), QColor(0x55, 0x56, 0x5B), QColor(0x17, 0x17, 0x19),
                  QColor(0x4A, 0x4B, 0x50), QColor(0x0A, 0x0A, 0x0B), QColor(0x7A, 0x7B, 0x80),
                  QColor(0x86, 0x87, 0x8C), QColor(0x3A, 0x3B, 0x3F), QColor(0xE8, 0xE8, 0xEA)});
}

QPalette lightPalette() {
    return build({QColor(0xF3, 0xF3, 0xF4), QColor(0x1D, 0x1D, 0x1F), QColor(Qt::white),
                  QColor(0xF6, 0xF6, 0xF7), QColor(0x1D, 0x1D, 0x1F), QColor(0xFB, 0xFB, 0xFB),
                  QColor(0x1D, 0x1D, 0x1F), QColor(0xC6, 0xC6, 0xC8), QColor(0x9A, 0x9A, 0x9E),
                  QColor(Qt::white), QColor(0x6E, 0x6E, 0x73), QColor(0xA8, 0xA8, 0xAC),
                  QColor(0x9A, 0x9A, 0x9E), QColor(0xFF, 0xFF, 0xF4), QColor(0x1D, 0x1D, 0x1F)});
}

QColor accent(const Theme& theme, const QPalette& palette) {
    return ThemeColors::resolve(theme.accent, palette);
}

QPalette palette(const Theme& theme, const QPalette& desktop) {
    QPalette p = !theme.isDark ? desktop : (*theme.isDark ? darkPalette() : lightPalette());
    const QColor tint = accent(theme, p);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Highlight, tint);
        p.setColor(group, QPalette::HighlightedText, textOn(tint));
        p.setColor(group, QPalette::Link, tint);
        p.setColor(group, QPalette::LinkVisited, tint.darker(115));
    }
    QColor disabledTint = tint;
    disabledTint.setAlphaF(0.4f);
    p.setColor(QPalette::Disabled, QPalette::Highlight, disabledTint);
    return p;
}

} // namespace kelp::WindowTheme
