#pragma once

#include "appearance/editorstyle.h"
#include "editor/textattributes.h"

#include <QHash>
#include <QPalette>
#include <QTextCharFormat>

#include <optional>
#include <utility>

class QTextDocument;

namespace kelp {

// Applies the highlighter's styling to a text document, the way a syntax highlighter does: character
// formats go into each block's layout (never into the document, so they are no edit, copy as plain
// text and never leak into typed text), and only the paragraph spacing goes into block formats. A
// block is touched only when its line styling differs from what it shows, so a keystroke in a long
// note restyles a line or two; the result is still the styling of the whole text.
//
// The document's own undo stack must be off: block formats set here would otherwise become steps.
class HighlightAdapter {
public:
    explicit HighlightAdapter(QTextDocument* document);

    // Fonts, colours and spacing for the roles; every block is restyled on the next apply.
    // `pixelsPerPoint` converts the style's point sizes for spacing.
    void setStyle(const EditorStyle& style, const QPalette& palette, double pixelsPerPoint);
    // Styles block i with line i of `style` (the document holds one block per line). When only the
    // lines [first, last] can differ from what was applied last (IncrementalHighlighter says which),
    // `onlyLines` spares the walk over all the others.
    void apply(const DocumentStyle& style, std::optional<std::pair<qsizetype, qsizetype>> onlyLines = {});
    // Styles only the lines [first, last], for a long text styled a part at a time (the visible part
    // first): the caller styles the rest with further calls. Later applies with `onlyLines` then
    // touch only the lines they name. Nothing happens when `style` does not fit the document.
    void applyLines(const DocumentStyle& style, qsizetype first, qsizetype last);

    // The character format of a run, and the block format of a paragraph level (0 body, 1-6 heading).
    QTextCharFormat charFormat(const TextAttributes& attributes);
    QTextBlockFormat blockFormat(int paragraphLevel) const;

    // True when the last apply looked at every block.
    bool lastAppliedAll() const { return m_lastAppliedAll; }
    // How many blocks the last apply restyled (for tests and benchmarks).
    int lastRestyledBlocks() const { return m_lastRestyled; }

private:
    QTextDocument* m_document;
    EditorStyle m_style;
    QPalette m_palette;
    double m_pixelsPerPoint = 1.0;
    quint64 m_generation = 1;
    quint64 m_appliedGeneration = 0; // the generation of the last apply that saw every block
    QHash<quint64, QTextCharFormat> m_formats;
    int m_lastRestyled = 0;
    bool m_lastAppliedAll = false;
};

} // namespace kelp
