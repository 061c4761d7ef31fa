#pragma once

#include "appearance/theme.h"

#include <QColor>
#include <QPalette>

namespace kelp::ThemeColors {

QColor toQColor(const Rgba& rgba);

// Whether a palette draws light text on a dark window: the appearance that adaptive colours follow.
bool isDark(const QPalette& palette);

// A theme colour as it is drawn under `palette`: fixed colours as they are; the desktop's text and
// text background from the palette's Text and Base roles; the Kelp red in its dark variant exactly
// when the palette is dark.
QColor resolve(const ThemeColor& colour, const QPalette& palette);

// The same, against the application's palette.
QColor resolve(const ThemeColor& colour);

// The background of highlighted text.
QColor highlight(const Theme& theme);

} // namespace kelp::ThemeColors
