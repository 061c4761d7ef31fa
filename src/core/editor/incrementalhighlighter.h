#pragma once

#include "linestyler.h"
#include "textattributes.h"

#include <QString>

#include <vector>

namespace kelp {

// Highlights a text that changes a little at a time, as an editor's does. The result is always the
// whole-text styling of Highlighter::highlight; lines whose text and whose place inside or outside a
// fenced block are unchanged since the last run keep their styling object, found through the text the
// two runs share at the start and at the end. So a keystroke costs a scan for blocks and the rules of
// the lines it touched, and a consumer sees which lines changed by comparing pointers.
class IncrementalHighlighter {
public:
    const DocumentStyle& highlight(const QString& text);
    const DocumentStyle& current() const { return m_style; }
    // Forgets the last run; the next one styles every line.
    void reset();

private:
    enum class Block : std::uint8_t { none, full, partial };

    QString m_text;
    DocumentStyle m_style;
    std::vector<Block> m_blocks; // per line of m_text
    LineStyler m_styler;
};

} // namespace kelp
