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

// The least contrast ratio at which text counts as readable (WCAG AA for body text).
constexpr double kReadable = 4.5;

// The WCAG contrast ratio of two colours, from 1 to 21; each is taken as drawn over the other's
// opaque self, so `a` may be translucent over an opaque `b`.
double contrast(const QColor& a, const QColor& b);
// `top` drawn over the opaque `below`.
QColor over(const QColor& top, const QColor& below);
// `a` moved by `amount` (0 to 1) toward `b`, opaque.
QColor mix(const QColor& a, const QColor& b, double amount);
// A text colour that reads at `minimum` or better on the opaque `background`: `text` itself when it
// does; else the same colour less transparent; else moved toward black or white, whichever
// contrasts more with the background.
QColor readable(const QColor& text, const QColor& background, double minimum = kReadable);

} // namespace kelp::ThemeColors
