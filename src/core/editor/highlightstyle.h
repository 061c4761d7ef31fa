#pragma once

#include "appearance/editorstyle.h"
#include "textattributes.h"

#include <optional>

namespace kelp {

// A font as the highlighter asks for it; the GUI turns it into a real font (the editor family comes
// from EditorStyle::fontName, the monospaced one from the desktop).
struct FontSpec {
    bool monospace = false;
    double pointSize = 15.0;
    FontWeight weight = FontWeight::regular;
    bool italic = false;

    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

// A theme colour drawn at an opacity.
struct ColorSpec {
    ThemeColor color;
    double alpha = 1.0;

    friend bool operator==(const ColorSpec&, const ColorSpec&) = default;
};

// Extra space between the lines of a paragraph, after it and before it, in points.
struct ParagraphSpec {
    double lineSpacing = 0.0;
    double paragraphSpacing = 0.0;
    double spacingBefore = 0.0;

    friend bool operator==(const ParagraphSpec&, const ParagraphSpec&) = default;
};

// Turns the highlighter's roles into sizes, weights, colours and spacing for an editor style.
namespace HighlightStyle {

// The body text: the editor font at the style's size, regular, in the theme's text colour.
FontSpec baseFont(const EditorStyle& style);
// Heading sizes grow by level (1.75, 1.4, 1.2, 1.1, 1.03, 1.0 times the size), rounded to whole points.
double headingSize(int level, double fontSize);
FontSpec font(const TextAttributes& attributes, const EditorStyle& style);
ColorSpec foreground(ColorRole role, const Theme& theme);
std::optional<ColorSpec> background(BackgroundRole role, const Theme& theme);
// Level 0 is body text, 1-6 a heading.
ParagraphSpec paragraph(int level, const EditorStyle& style);

} // namespace HighlightStyle
} // namespace kelp
