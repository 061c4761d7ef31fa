/*
 * Turns theme colours into QColors for a palette, and measures and adjusts their contrast. Colours
 * with a system role come straight from the palette; the others are resolved for light or dark
 * according to isDark(). over(), mix() and contrast() lay translucent colours onto an opaque
 * background, so contrast is measured as the colour is drawn. readable() uses them to strengthen
 * text until it reaches a minimum ratio.
 */
#include "themecolors.h"

#include <QGuiApplication>

#include <algorithm>
#include <cmath>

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

namespace {

double channel(double c) {
    // Converts a gamma-encoded sRGB channel in the range 0 to 1 into linear light before the
    // weighting below.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& colour) {
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

} // namespace

QColor over(const QColor& top, const QColor& below) {
    // The result is opaque. Each channel is top's weighted by its alpha plus below's weighted by
    // the rest: red at alpha 0.25 over white gives (1, 0.75, 0.75).
    const double a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + below.redF() * (1 - a)),
                            float(top.greenF() * a + below.greenF() * (1 - a)),
                            float(top.blueF() * a + below.blueF() * (1 - a)));
}

QColor mix(const QColor& a, const QColor& b, double amount) {
    QColor top = b;
    top.setAlphaF(float(std::clamp(amount, 0.0, 1.0)));
    QColor opaque = a;
    opaque.setAlphaF(1.0f);
    return over(top, opaque);
}

double contrast(const QColor& a, const QColor& b) {
    QColor base = b;
    base.setAlphaF(1.0f);
    const double la = luminance(over(a, base));
    const double lb = luminance(base);
    // Ratios run from 1, for equal luminance, to 21 for black against white: (1 + 0.05) / (0 +
    // 0.05).
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readable(const QColor& text, const QColor& background, double minimum) {
    if (contrast(text, background) >= minimum)
        return text;
    QColor more = text;
    // First the text's own alpha is raised in steps of 0.02, keeping its colour. Only when even
    // opaque text falls short is the colour itself changed.
    for (double alpha = text.alphaF(); alpha < 1.0;) {
        alpha = std::min(1.0, alpha + 0.02);
        more.setAlphaF(float(alpha));
        if (contrast(more, background) >= minimum)
            return more;
    }
    // The colour then moves toward black or white, whichever contrasts more with the background,
    // up to the whole way. If no step reaches the minimum, the last mix tried is returned.
    const QColor toward = contrast(Qt::black, background) > contrast(Qt::white, background)
                              ? QColor(Qt::black)
                              : QColor(Qt::white);
    QColor moved = more;
    for (double amount = 0.02; amount <= 1.0; amount += 0.02) {
        moved = mix(more, toward, amount);
        if (contrast(moved, background) >= minimum)
            break;
    }
    return moved;
}

} // namespace kelp::ThemeColors
