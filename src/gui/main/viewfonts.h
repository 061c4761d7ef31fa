#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

namespace kelp::ViewFonts {

// Sizes in the window are given in layout points (one point a pixel at normal density), the unit the
// design is drawn in. Qt's point sizes are 1/72 inch, a third larger at 96 dpi, so a layout point is
// 0.75 of a Qt point; fonts made here keep the desktop's family and scale with its resolution.
QFont font(double layoutPoints, QFont::Weight weight = QFont::Normal);

QFont caption();  // 10, the date and tag of a row, counts
QFont caption2(); // 10, small marks
QFont callout();  // 12, banners and note info
QFont body();     // 13, sidebar rows

// Secondary and tertiary text: the palette's text colour, faded.
QColor secondary(const QPalette& palette);
QColor tertiary(const QPalette& palette);

} // namespace kelp::ViewFonts
