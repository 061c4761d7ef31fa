#pragma once

#include "appearance/theme.h"

#include <QColor>
#include <QPalette>

class QWidget;

namespace kelp {

class NoteStore;

namespace WindowTheme {

// The palette of Kelp's windows for a theme. A theme that follows the desktop keeps the desktop's
// palette; any other theme gets one made of its own colours: its background for lists and text fields,
// a shade of it for the window and its buttons, its text colour for text. In each, the theme's
// accent (resolved for that palette) becomes the selection and link colour, so the controls are tinted
// with it. Every text colour reads at ThemeColors::kReadable or better on its background.
QPalette palette(const Theme& theme, const QPalette& desktop);

// The theme's accent as drawn under a palette.
QColor accent(const Theme& theme, const QPalette& palette);

// Keeps `window` (and the menus and dialogs that inherit from it) in the palette of the store's
// theme, now and whenever the theme or the desktop's palette changes.
void follow(QWidget* window, NoteStore& store);

} // namespace WindowTheme
} // namespace kelp
