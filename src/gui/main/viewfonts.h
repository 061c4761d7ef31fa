#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

namespace kelp::ViewFonts {

// Sizes in the window are given in layout points, the unit the design is drawn in, where body text is
// 13. Fonts made here keep the desktop's family and follow its font size: body text is drawn at the
// desktop's size, and every other size in the same proportion.
QFont font(double layoutPoints, QFont::Weight weight = QFont::Normal);

QFont caption();  // 10, the date and tag of a row, counts
QFont caption2(); // 10, small marks
QFont callout();  // 12, banners and note info
QFont body();     // 13, sidebar rows

// Secondary and tertiary text: the palette's text colour, faded as far as it stays readable.
QColor secondary(const QPalette& palette);
QColor tertiary(const QPalette& palette);

} // namespace kelp::ViewFonts
