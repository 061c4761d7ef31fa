#pragma once

#include "appearance/theme.h"

#include <QColor>
#include <QPalette>

namespace kelp::WindowTheme {

// The palette of the main window for a theme: a dark or light palette when the theme forces one,
// else the desktop's own; in each, the theme's accent colour (resolved for that palette) becomes the
// selection and link colour, so the window's controls are tinted with it.
QPalette palette(const Theme& theme, const QPalette& desktop);

// The theme's accent as drawn under a palette.
QColor accent(const Theme& theme, const QPalette& palette);

// Fixed dark and light palettes for themes that force their appearance.
QPalette darkPalette();
QPalette lightPalette();

} // namespace kelp::WindowTheme
