#pragma once

#include "theme.h"

#include <QString>
#include <QStringList>

namespace kelp {

// Font weights as the desktop's font system counts them (the CSS scale), so the GUI can hand them to
// QFont unchanged. Weights of semibold and above select a family's bold face.
enum class FontWeight : int {
    light = 300,
    regular = 400,
    medium = 500,
    semibold = 600,
    bold = 700,
    heavy = 800,
};

// Everything the editor needs to draw text: theme, font choice, sizes, spacing and spell checking.
// The store builds it from the preferences; the editor, the highlighter and the settings preview
// read it. The font itself is resolved by the GUI (appearance/editorfonts.h).
struct EditorStyle {
    // The font choices the Typography pane lists, in order. The first four name kinds of the
    // desktop's font; the others are font families looked up by name.
    static const QStringList& fontChoices();

    Theme theme = Theme::all().front();
    QString fontName = QStringLiteral("System");
    double fontSize = 15.0;        // points
    double lineHeight = 1.45;      // line height multiple
    double lineWidth = 740.0;      // maximum width of the text column, points
    double paragraphSpacing = 4.0; // extra space after each paragraph, points
    bool spellCheck = true;

    // All fields compared; the theme by its id only.
    friend bool operator==(const EditorStyle&, const EditorStyle&) = default;
};

} // namespace kelp
