#include "viewfonts.h"

#include "appearance/themecolors.h"

#include <QApplication>

namespace kelp::ViewFonts {

namespace {
constexpr double kBodyLayoutPoints = 13;
} // namespace

QFont font(double layoutPoints, QFont::Weight weight) {
    QFont font = QApplication::font();
    // A desktop font given in pixels has no point size; then a layout point is 0.75 of a Qt point,
    // as at 96 dpi.
    const double desktop = font.pointSizeF() > 0 ? font.pointSizeF() : kBodyLayoutPoints * 0.75;
    font.setPointSizeF(layoutPoints * desktop / kBodyLayoutPoints);
    font.setWeight(weight);
    return font;
}

QFont caption() {
    return font(10);
}

QFont caption2() {
    return font(10);
}

QFont callout() {
    return font(12);
}

QFont body() {
    return font(kBodyLayoutPoints);
}

namespace {
// Faded, yet readable on the list (Base) and on the sidebar (Window) in every theme.
QColor faded(const QPalette& palette, float alpha) {
    QColor colour = palette.color(QPalette::Text);
    colour.setAlphaF(alpha);
    colour = ThemeColors::readable(colour, palette.color(QPalette::Base));
    return ThemeColors::readable(colour, palette.color(QPalette::Window));
}
} // namespace

QColor secondary(const QPalette& palette) {
    return faded(palette, 0.6f);
}

QColor tertiary(const QPalette& palette) {
    return faded(palette, 0.42f);
}

} // namespace kelp::ViewFonts
