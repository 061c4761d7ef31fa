#include "viewfonts.h"

#include <QApplication>

namespace kelp::ViewFonts {

QFont font(double layoutPoints, QFont::Weight weight) {
    QFont font = QApplication::font();
    font.setPointSizeF(layoutPoints * 0.75);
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
    return font(13);
}

namespace {
QColor faded(const QPalette& palette, float alpha) {
    QColor colour = palette.color(QPalette::Text);
    colour.setAlphaF(alpha);
    return colour;
}
} // namespace

QColor secondary(const QPalette& palette) {
    return faded(palette, 0.6f);
}

QColor tertiary(const QPalette& palette) {
    return faded(palette, 0.42f);
}

} // namespace kelp::ViewFonts
