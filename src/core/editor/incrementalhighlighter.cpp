#include "incrementalhighlighter.h"

#include "highlighter.h"

#include <algorithm>

namespace kelp {
namespace MM = MarkdownMatchers;
namespace {

const LineStylePtr& plainLine() {
    static const LineStylePtr plain = std::make_shared<const LineStyle>();
    return plain;
}

LineStylePtr shared(LineStyle style) {
    if (style.isPlain())
        return plainLine();
    return std::make_shared<const LineStyle>(std::move(style));
}

// A line wholly inside a block: code font, code background, secondary colour.
LineStylePtr blockLine(qsizetype length) {
    if (length == 0)
        return plainLine();
    TextAttributes a;
    a.font = FontRole::code;
    a.background = BackgroundRole::code;
    a.foreground = ColorRole::secondary;
    LineStyle style;
    style.runs.push_back({0, length, a});
    return std::make_shared<const LineStyle>(std::move(style));
}

qsizetype commonPrefix(QStringView a, QStringView b) {
    const qsizetype n = std::min(a.size(), b.size());
    return std::mismatch(a.begin(), a.begin() + n, b.begin()).first - a.begin();
}

qsizetype commonSuffix(QStringView a, QStringView b, qsizetype limit) {
    const qsizetype n = std::min({a.size(), b.size(), limit});
    return std::mismatch(a.rbegin(), a.rbegin() + n, b.rbegin()).first - a.rbegin();
}

} // namespace

void IncrementalHighlighter::reset() {
    m_text.clear();
    m_style.lines.clear();
    m_blocks.clear();
}

const DocumentStyle& IncrementalHighlighter::highlight(const QString& text) {
    const QStringView previous = m_text;
    const qsizetype prefix = commonPrefix(previous, text);
    const qsizetype suffix = commonSuffix(previous, text, std::min(previous.size(), text.size()) - prefix);
    const bool same = prefix == text.size() && previous.size() == text.size() && !m_style.lines.empty();
    if (same)
        return m_style;

    const std::vector<MM::Range> ranges = Highlighter::blockRanges(text);
    const qsizetype lineCount = text.count(u'\n') + 1;
    const qsizetype previousLineCount = qsizetype(m_style.lines.size());

    DocumentStyle next;
    next.lines.reserve(std::size_t(lineCount));
    std::vector<Block> blocks;
    blocks.reserve(std::size_t(lineCount));
    std::vector<MM::Range> inside; // the block parts of a partly covered line, relative to it
    std::size_t range = 0;
    qsizetype start = 0;
    for (qsizetype line = 0; line < lineCount; ++line) {
        const qsizetype lineFeed = text.indexOf(u'\n', start);
        const qsizetype end = lineFeed < 0 ? text.size() : lineFeed;

        inside.clear();
        while (range < ranges.size() && ranges[range].end <= start)
            ++range;
        for (std::size_t r = range; r < ranges.size() && ranges[r].start < end; ++r) {
            const qsizetype from = std::max(ranges[r].start, start);
            const qsizetype to = std::min(ranges[r].end, end);
            if (from < to)
                inside.push_back({from - start, to - start});
        }
        Block block = Block::none;
        if (!inside.empty())
            block = inside.size() == 1 && inside[0].start == 0 && inside[0].end == end - start
                        ? Block::full
                        : Block::partial;

        // The same line in the previous run: unchanged text before it (its line feed included) or
        // after it (the line feed before it included).
        qsizetype reuse = -1;
        if (previousLineCount > 0) {
            if (end < prefix)
                reuse = line;
            else if (start >= 1 && start - 1 >= text.size() - suffix)
                reuse = line + (previousLineCount - lineCount);
        }
        if (reuse >= 0 && reuse < previousLineCount && block != Block::partial &&
            m_blocks[std::size_t(reuse)] == block) {
            next.lines.push_back(m_style.lines[std::size_t(reuse)]);
        } else if (block == Block::full) {
            next.lines.push_back(blockLine(end - start));
        } else {
            next.lines.push_back(
                shared(m_styler.style(QStringView(text).sliced(start, end - start), inside)));
        }
        blocks.push_back(block);
        start = end + 1;
    }
    m_text = text;
    m_style = std::move(next);
    m_blocks = std::move(blocks);
    return m_style;
}

} // namespace kelp
