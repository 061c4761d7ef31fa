#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace kelp {

// The display attributes the highlighter gives a character, as roles rather than concrete fonts and
// colours: the roles do not depend on the editor style, so a line's styling can be kept while the
// style changes, and HighlightStyle turns roles into sizes, weights and colours.
enum class FontRole : std::uint8_t {
    body,     // the editor font at the style's size, regular weight
    code,     // the monospaced font, regular, at max(size - 1.5, 10)
    checkbox, // the monospaced font, bold, at size - 1
    heading,  // the editor font at the heading level's size, bold (levels 1-2) or semibold
};

enum class ColorRole : std::uint8_t {
    text,      // theme text
    marker,    // theme text at 34 %
    secondary, // theme text at 62 %
    accent,    // theme accent
    link,      // theme link
};

enum class BackgroundRole : std::uint8_t {
    none,
    code,      // theme text at 7 %
    tag,       // theme accent at 12 %
    highlight, // the theme's highlight colour
};

struct TextAttributes {
    FontRole font = FontRole::body;
    std::uint8_t headingLevel = 0; // 1-6 with FontRole::heading
    // Traits added over the font role's own weight and slant.
    bool bold = false;
    bool italic = false;
    ColorRole foreground = ColorRole::text;
    BackgroundRole background = BackgroundRole::none;
    bool underline = false;
    bool strikethrough = false;
    bool pointingHand = false;
    QString link; // the link target; empty when the range is no link

    bool isBase() const { return *this == TextAttributes{}; }
    friend bool operator==(const TextAttributes&, const TextAttributes&) = default;
};

// Attributes over [start, start + length) of one line; positions in UTF-16 code units.
struct StyledRun {
    qsizetype start = 0;
    qsizetype length = 0;
    TextAttributes attributes;

    friend bool operator==(const StyledRun&, const StyledRun&) = default;
};

// The styling of one line (the text between two "\n"): its runs that differ from the base attributes,
// in order and not overlapping, and its paragraph style (0 body, 1-6 a heading level).
struct LineStyle {
    int paragraphLevel = 0;
    std::vector<StyledRun> runs;

    bool isPlain() const { return paragraphLevel == 0 && runs.empty(); }
    friend bool operator==(const LineStyle&, const LineStyle&) = default;
};

using LineStylePtr = std::shared_ptr<const LineStyle>;

// The styling of a whole text: one entry per line, text.count('\n') + 1 entries. Lines whose styling
// did not change between two runs of an IncrementalHighlighter share the same object.
struct DocumentStyle {
    // One per line. Null for a line not styled yet (IncrementalHighlighter::highlightTop).
    std::vector<LineStylePtr> lines;
};

} // namespace kelp
