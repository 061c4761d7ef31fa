#pragma once

#include "linestyler.h"
#include "textattributes.h"

#include <QString>

#include <optional>
#include <vector>

namespace kelp {

// Highlights a text that changes a little at a time, as an editor's does. The result is always the
// whole-text styling of Highlighter::highlight; lines whose text and whose place inside or outside a
// fenced block are unchanged since the last run keep their styling object, found through the text the
// two runs share at the start and at the end. So a keystroke costs a scan for blocks and the rules of
// the lines it touched, and a consumer sees which lines changed by comparing pointers.
class IncrementalHighlighter {
public:
    // Lines [first, last] of the current result, inclusive.
    struct LineRange {
        qsizetype first = 0;
        qsizetype last = -1;
    };

    const DocumentStyle& highlight(const QString& text);
    // Starts afresh with `text` but runs the rules only on its first `lines` lines: the others are
    // null until styleMissing fills them. For opening a long text, whose top is shown first. Later
    // runs of highlight keep the lines that stay unchanged as they are, null ones included.
    const DocumentStyle& highlightTop(const QString& text, qsizetype lines);
    // Runs the rules on the null lines among [first, last]; afterwards none of them is null.
    void styleMissing(qsizetype first, qsizetype last);
    // The first null line from `from` on, or the line count when there is none.
    qsizetype firstMissing(qsizetype from = 0) const;
    const DocumentStyle& current() const { return m_style; }
    // The lines the last run styled anew; outside them every line keeps the object it had, at the
    // same index before them and shifted by the change in line count after them. None: any line
    // may have changed.
    const std::optional<LineRange>& changedLines() const { return m_changed; }
    // Forgets the last run; the next one styles every line.
    void reset();

private:
    enum class Block : std::uint8_t { none, full, partial };

    // Where the line [start, end) lies against the blocks, and the block parts inside it (relative);
    // `range` is the first block range that may reach the line and moves on with the lines.
    static Block classify(qsizetype start, qsizetype end, const std::vector<MarkdownMatchers::Range>& ranges,
                          std::size_t& range, std::vector<MarkdownMatchers::Range>& inside);
    LineStylePtr styleLine(QStringView line, Block block, const std::vector<MarkdownMatchers::Range>& inside);
    // Restyles only the lines between the unchanged start and end of the text; false when a block
    // boundary moved there, so the lines have to be looked at one by one.
    bool patch(const QString& text, const std::vector<MarkdownMatchers::Range>& ranges, qsizetype prefix,
               qsizetype suffix);
    void restyleAll(const QString& text, const std::vector<MarkdownMatchers::Range>& ranges, qsizetype prefix,
                    qsizetype suffix, qsizetype styledLines = -1);

    QString m_text;
    DocumentStyle m_style;
    std::vector<Block> m_blocks;                   // per line of m_text
    std::vector<qsizetype> m_lineStarts;           // per line of m_text
    std::vector<MarkdownMatchers::Range> m_ranges; // the block ranges of m_text
    std::optional<LineRange> m_changed;
    LineStyler m_styler;
};

} // namespace kelp
