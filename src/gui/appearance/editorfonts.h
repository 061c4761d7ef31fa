#pragma once

#include "appearance/editorstyle.h"

#include <QFont>
#include <QString>

#include <optional>

namespace kelp::EditorFonts {

// The editor font of a style at `size` points (the style's font size when none is given) and
// `weight`. By the style's font name:
// - "System": the desktop's general font;
// - "Monospaced": the desktop's fixed-pitch font;
// - "Rounded", "Serif": the first installed family of that kind from a list of common ones, else
//   the general font;
// - any other name: that family when it is really installed (Qt would silently substitute another),
//   in its regular face below semibold and its bold face from semibold on; else the general font.
QFont font(const EditorStyle& style, std::optional<double> size = std::nullopt,
           FontWeight weight = FontWeight::regular);

// The installed family with this name, spelled as the font database spells it; nothing when no
// such family is installed.
std::optional<QString> installedFamily(const QString& name);

// The first installed family of the kind that a system-design font choice ("Rounded", "Serif")
// stands for; nothing when none is installed or the name is not such a choice.
std::optional<QString> designFamily(const QString& choice);

} // namespace kelp::EditorFonts
