#pragma once

#include <QColor>
#include <QIcon>
#include <QPalette>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace kelp::Symbols {

// The bundled symbols are single-colour SVGs drawn in `currentColor`; each is loaded with that colour
// replaced, so one file serves light, dark and accent-coloured uses. Nothing here consults the
// desktop's icon theme: offscreen runs and bare window managers have none.

// True when a symbol of this name is bundled.
bool exists(const QString& name);

// An icon drawing the symbol in `palette`'s colour for `role`, its disabled colour when disabled and
// the highlighted-text colour when selected. Widgets build it again when their palette changes.
QIcon icon(const QString& name, const QPalette& palette, QPalette::ColorRole role = QPalette::WindowText);

// An icon drawing the symbol in one colour, faded when disabled.
QIcon icon(const QString& name, const QColor& colour);

// The symbol rendered at `size` device-independent pixels in `colour`, for delegates; a null pixmap
// for an unknown name. Rendered pixmaps are cached.
QPixmap pixmap(const QString& name, QSize size, const QColor& colour, qreal devicePixelRatio = 1.0);

} // namespace kelp::Symbols
