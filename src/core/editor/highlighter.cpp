/*
 * Keeps the process-wide editor style and finds the text's block ranges. Front matter and fences
 * are found, sorted by start and merged where they overlap or touch. highlight runs a fresh
 * IncrementalHighlighter each call, so calls share no state.
 */
#include "highlighter.h"

#include "incrementalhighlighter.h"

#include <algorithm>

namespace kelp::Highlighter {
namespace {

// A function-local static created on first use; style() reads it and setStyle overwrites it with a
// copy.
EditorStyle& currentStyle() {
    static EditorStyle style;
    return style;
}

} // namespace

const EditorStyle& style() {
    return currentStyle();
}

void setStyle(const EditorStyle& style) {
    currentStyle() = style;
}

std::vector<MarkdownMatchers::Range> blockRanges(QStringView text) {
    std::vector<MarkdownMatchers::Range> found;
    if (const auto frontMatter = MarkdownMatchers::findFrontMatter(text))
        found.push_back(*frontMatter);
    MarkdownMatchers::findFences(text, found);
    // Both kinds get the same look, so their union is what counts; fences may start inside front matter.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.start < b.start; });
    std::vector<MarkdownMatchers::Range> merged;
    for (const auto& r : found) {
        // Touching ranges merge too: [0,5) and [5,9) become [0,9), since start 5 is not past end
        // 5.
        if (!merged.empty() && r.start <= merged.back().end)
            merged.back().end = std::max(merged.back().end, r.end);
        else
            merged.push_back(r);
    }
    return merged;
}

DocumentStyle highlight(QStringView text) {
    IncrementalHighlighter highlighter;
    return highlighter.highlight(text.toString());
}

} // namespace kelp::Highlighter
