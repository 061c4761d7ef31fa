#include "themecolors.h"

#include <QGuiApplication>

namespace kelp::ThemeColors {

QColor toQColor(const Rgba& rgba) {
    QColor colour(rgba.red, rgba.green, rgba.blue);
    colour.setAlphaF(float(rgba.alpha));
    return colour;
}

bool isDark(const QPalette& palette) {
    return palette.color(QPalette::Window).lightnessF() < palette.color(QPalette::WindowText).lightnessF();
}

QColor resolve(const ThemeColor& colour, const QPalette& palette) {
    switch (colour.role()) {
    case ThemeColor::Role::systemText:
        return palette.color(QPalette::Text);
    case ThemeColor::Role::systemBackground:
        return palette.color(QPalette::Base);
    case ThemeColor::Role::fixed:
    case ThemeColor::Role::kelpRed:
        break;
    }
    return toQColor(colour.resolved(isDark(palette)));
}

QColor resolve(const ThemeColor& colour) {
    return resolve(colour, QGuiApplication::palette());
}

QColor highlight(const Theme& theme) {
    return toQColor(theme.highlight());
}

} // namespace kelp::ThemeColors
