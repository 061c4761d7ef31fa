/*
 * Maps the highlighter's roles to concrete fonts, colours and paragraph spacing, computing each
 * value from the given EditorStyle or Theme with no state of its own. font starts from the body
 * font, lets the font role replace it, then adds bold weight and italic on top.
 */
#include "highlightstyle.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kelp::HighlightStyle {

FontSpec baseFont(const EditorStyle& style) {
    return FontSpec{false, style.fontSize, FontWeight::regular, false};
}

double headingSize(int level, double fontSize) {
    static constexpr std::array<double, 6> factors{1.75, 1.4, 1.2, 1.1, 1.03, 1.0};
    // Levels outside 1-6 clamp, so level 0 uses the level-1 factor. Example: level 1 at 15 points
    // is 15 × 1.75 = 26.25, rounded to 26.
    const int index = std::clamp(level, 1, 6) - 1;
    return std::round(fontSize * factors[std::size_t(index)]); // halves away from zero
}

FontSpec font(const TextAttributes& attributes, const EditorStyle& style) {
    FontSpec spec = baseFont(style);
    switch (attributes.font) {
    case FontRole::body:
        break;
    case FontRole::code:
        // Code text is 1.5 points smaller but never below 10: 13.5 at 15 points, 10 at 11 points.
        spec = FontSpec{true, std::max(style.fontSize - 1.5, 10.0), FontWeight::regular, false};
        break;
    case FontRole::checkbox:
        spec = FontSpec{true, style.fontSize - 1.0, FontWeight::bold, false};
        break;
    case FontRole::heading:
        spec.pointSize = headingSize(attributes.headingLevel, style.fontSize);
        spec.weight = attributes.headingLevel <= 2 ? FontWeight::bold : FontWeight::semibold;
        break;
    }
    // Bold only ever raises the weight; a weight already ordered at or above bold is kept.
    if (attributes.bold && int(spec.weight) < int(FontWeight::bold))
        spec.weight = FontWeight::bold;
    if (attributes.italic)
        spec.italic = true;
    return spec;
}

ColorSpec foreground(ColorRole role, const Theme& theme) {
    switch (role) {
    case ColorRole::text:
        return {theme.text, 1.0};
    case ColorRole::marker:
        return {theme.text, 0.34};
    case ColorRole::secondary:
        return {theme.text, 0.62};
    case ColorRole::accent:
        return {theme.accent, 1.0};
    case ColorRole::link:
        return {theme.link, 1.0};
    }
    return {theme.text, 1.0};
}

std::optional<ColorSpec> background(BackgroundRole role, const Theme& theme) {
    switch (role) {
    case BackgroundRole::none:
        return std::nullopt;
    case BackgroundRole::code:
        return ColorSpec{theme.text, 0.07};
    case BackgroundRole::tag:
        return ColorSpec{theme.accent, 0.12};
    case BackgroundRole::highlight: {
        const Rgba highlight = theme.highlight();
        // The highlight colour's own alpha becomes the drawn opacity, and the colour itself is
        // made opaque.
        return ColorSpec{Rgba{highlight.red, highlight.green, highlight.blue, 1.0}, highlight.alpha};
    }
    }
    return std::nullopt;
}

ParagraphSpec paragraph(int level, const EditorStyle& style) {
    // Body lines get (lineHeight - 1) × fontSize between lines, never negative: lineHeight 1.4 at
    // 15 points gives 6.
    if (level <= 0)
        return ParagraphSpec{std::max((style.lineHeight - 1.0) * style.fontSize, 0.0), style.paragraphSpacing,
                             0.0};
    // Headings get 80% of that, at least 2 (4.8 in the same example), 6 after, and 6 before levels
    // 1-2 or 3 before deeper ones.
    return ParagraphSpec{std::max((style.lineHeight - 1.0) * style.fontSize * 0.8, 2.0), 6.0,
                         level <= 2 ? 6.0 : 3.0};
}

} // namespace kelp::HighlightStyle
