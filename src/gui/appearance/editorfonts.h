#pragma once

#include "appearance/editorstyle.h"

#include <QFont>
#include <QString>
#include <QStringList>

#include <optional>

namespace kelp::EditorFonts {

// The editor font of a style at `size` points (the style's font size when none is given) and
// `weight`. By the style's font name:
// - "System": the desktop's general font;
// - "Monospaced": the desktop's fixed-pitch font, or when that does not draw every glyph equally
//   wide, the first installed family that does;
// - "Rounded", "Serif": the first installed family of that kind from a list of common ones, else
//   the general font;
// - any other name: that family when it is really installed (Qt would silently substitute another),
//   in its regular face below semibold and its bold face from semibold on. A named font choice
//   that is not installed ("Georgia", "Menlo", …) is drawn with an installed family of its kind
//   (a serif for Georgia, always a monospaced family for Menlo); any other name with the general
//   font.
QFont font(const EditorStyle& style, std::optional<double> size = std::nullopt,
           FontWeight weight = FontWeight::regular);

// The installed family with this name, spelled as the font database spells it; nothing when no
// such family is installed.
std::optional<QString> installedFamily(const QString& name);

// The first installed family of the kind that a system-design font choice ("Rounded", "Serif")
// stands for; nothing when none is installed or the name is not such a choice.
std::optional<QString> designFamily(const QString& choice);

// The installed family that draws a font choice or family name (what font() uses); the general
// font's family when nothing closer is installed.
QString drawnFamily(const QString& fontName);

// Whether a font draws its glyphs equally wide, measured on a few that differ in proportional fonts.
// (Qt's fixedPitch() says no for some monospaced families, Noto Sans Mono among them.)
bool isMonospaced(const QFont& font);

// Every installed family a person may choose, sorted, each once.
QStringList installedFamilies();

} // namespace kelp::EditorFonts
