/*
 * Styles a text line by line and, on later runs, reuses the previous run's line style objects.
 * highlight measures the common prefix and suffix of the old and new text and recomputes the block
 * ranges. It then tries patch, which rebuilds only the lines touching the changed middle. When
 * block boundaries differ over the kept lines, it falls back to restyleAll, which walks every line
 * but still reuses those lying wholly in the shared start or end with the same block placement.
 * m_text, m_style, m_blocks, m_lineStarts and m_ranges describe one text after each run and are
 * updated together.
 */
#include "incrementalhighlighter.h"

#include "highlighter.h"

#include <algorithm>

namespace kelp {
namespace MM = MarkdownMatchers;
namespace {

// One shared empty style for every plain line, so plain lines need no allocation and keep the same
// pointer from run to run.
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
    // An empty line has no characters to style, so it gets the plain object even inside a block.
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
    // Counts matching leading characters: "abcX" and "abcY" give 3.
    return std::mismatch(a.begin(), a.begin() + n, b.begin()).first - a.begin();
}

qsizetype commonSuffix(QStringView a, QStringView b, qsizetype limit) {
    // The limit keeps the suffix from overlapping the prefix. For old "aa" and new "aaa" the
    // prefix is 2, so the suffix may take at most min(2, 3) - 2 = 0 characters.
    const qsizetype n = std::min({a.size(), b.size(), limit});
    return std::mismatch(a.rbegin(), a.rbegin() + n, b.rbegin()).first - a.rbegin();
}

// The block ranges inside [from, to), clipped to it and moved by `shift`.
std::vector<MM::Range> rangesWithin(const std::vector<MM::Range>& ranges, qsizetype from, qsizetype to,
                                    qsizetype shift) {
    std::vector<MM::Range> out;
    for (const MM::Range& r : ranges) {
        const qsizetype s = std::max(r.start, from);
        const qsizetype e = std::min(r.end, to);
        // A range that only touches the window leaves an empty piece and is dropped, so comparing
        // two clipped lists sees only boundaries inside the window.
        if (s < e)
            out.push_back({s + shift, e + shift});
    }
    return out;
}

} // namespace

// Clearing the lines makes the next highlight call take restyleAll with a previous line count of
// 0, which reuses nothing.
void IncrementalHighlighter::reset() {
    m_text.clear();
    m_style.lines.clear();
    m_blocks.clear();
    m_lineStarts.clear();
    m_ranges.clear();
    m_changed.reset();
}

IncrementalHighlighter::Block IncrementalHighlighter::classify(qsizetype start, qsizetype end,
                                                               const std::vector<MM::Range>& ranges,
                                                               std::size_t& range,
                                                               std::vector<MM::Range>& inside) {
    inside.clear();
    // Skips ranges ending at or before the line start. `range` only moves forward, so a caller
    // reusing it must visit lines in increasing order.
    while (range < ranges.size() && ranges[range].end <= start)
        ++range;
    // Collects every range starting before the line end, clipped to the line and made relative to
    // its start.
    for (std::size_t r = range; r < ranges.size() && ranges[r].start < end; ++r) {
        const qsizetype from = std::max(ranges[r].start, start);
        const qsizetype to = std::min(ranges[r].end, end);
        if (from < to)
            inside.push_back({from - start, to - start});
    }
    if (inside.empty())
        return Block::none;
    // A line is full only when one piece covers all of it. Line [10,20) inside block [5,30) gives
    // the single piece {0,10}, so it is full; a block ending mid-line makes it partial. An empty
    // line can have no piece, so it is none.
    return inside.size() == 1 && inside[0].start == 0 && inside[0].end == end - start ? Block::full
                                                                                      : Block::partial;
}

LineStylePtr IncrementalHighlighter::styleLine(QStringView line, Block block,
                                               const std::vector<MM::Range>& inside) {
    // A full line needs no rules and takes the uniform block look. A partial line passes its
    // pieces to the styler, which protects them from the other rules.
    if (block == Block::full)
        return blockLine(line.size());
    return shared(m_styler.style(line, inside));
}

const DocumentStyle& IncrementalHighlighter::highlight(const QString& text) {
    // The very characters of the last run (a string that shares them cannot have changed them, as
    // writing to it would have made it a copy of its own): nothing to compare.
    if (!m_style.lines.empty() && text.constData() == m_text.constData() && text.size() == m_text.size()) {
        m_changed = LineRange{};
        return m_style;
    }
    const QStringView previous = m_text;
    const qsizetype prefix = commonPrefix(previous, text);
    const qsizetype suffix = commonSuffix(previous, text, std::min(previous.size(), text.size()) - prefix);
    // An equal size with a prefix covering the whole text means the texts are identical, so the
    // last result stays and changedLines reports an empty range.
    if (!m_style.lines.empty() && prefix == text.size() && previous.size() == text.size()) {
        m_changed = LineRange{};
        return m_style;
    }
    // Block ranges are found over the whole new text on each run, because a fence marker typed
    // anywhere can move every block after it.
    std::vector<MM::Range> ranges = Highlighter::blockRanges(text);
    // With no previous lines there is nothing to patch. Otherwise a failed patch falls back to
    // restyleAll, after which changedLines is empty, meaning any line may have changed.
    if (m_style.lines.empty() || !patch(text, ranges, prefix, suffix)) {
        restyleAll(text, ranges, prefix, suffix);
        m_changed.reset();
    }
    // Updated only now because patch and restyleAll both read the previous m_text and m_ranges.
    m_text = text;
    m_ranges = std::move(ranges);
    return m_style;
}

const DocumentStyle& IncrementalHighlighter::highlightTop(const QString& text, qsizetype lines) {
    // After reset there are no previous lines, so restyleAll reuses nothing, and the lines from
    // index `lines` on are left null.
    reset();
    std::vector<MM::Range> ranges = Highlighter::blockRanges(text);
    restyleAll(text, ranges, 0, 0, lines);
    m_text = text;
    m_ranges = std::move(ranges);
    return m_style;
}

qsizetype IncrementalHighlighter::firstMissing(qsizetype from) const {
    // Clamping lets `from` run past the end, in which case the line count is returned.
    const auto begin =
        m_style.lines.begin() + std::clamp<qsizetype>(from, 0, qsizetype(m_style.lines.size()));
    return std::find(begin, m_style.lines.end(), nullptr) - m_style.lines.begin();
}

void IncrementalHighlighter::styleMissing(qsizetype first, qsizetype last) {
    const auto count = qsizetype(m_style.lines.size());
    std::vector<MM::Range> inside;
    // Each step jumps straight to the next null line, so styled lines cost nothing. The loop stops
    // past `last` or at the end.
    for (qsizetype line = firstMissing(first); line <= last && line < count; line = firstMissing(line + 1)) {
        const qsizetype start = m_lineStarts[std::size_t(line)];
        // A line ends one before the next line's start, at its line feed; the last line ends at
        // the end of the text.
        const qsizetype end = line + 1 < count ? m_lineStarts[std::size_t(line + 1)] - 1 : m_text.size();
        // The first block range that can reach the line: the ranges lie in order.
        auto range =
            std::size_t(std::partition_point(m_ranges.begin(), m_ranges.end(),
                                             [start](const MM::Range& r) { return r.end <= start; }) -
                        m_ranges.begin());
        const Block block = classify(start, end, m_ranges, range, inside);
        m_style.lines[std::size_t(line)] =
            styleLine(QStringView(m_text).sliced(start, end - start), block, inside);
    }
}

bool IncrementalHighlighter::patch(const QString& text, const std::vector<MM::Range>& ranges,
                                   qsizetype prefix, qsizetype suffix) {
    const qsizetype oldSize = m_text.size();
    const qsizetype shift = text.size() - oldSize;
    // Line `first` holds the first changed character; the lines from `after` on lie wholly in the
    // unchanged end, the line feed before them included.
    const auto firstIt = std::upper_bound(m_lineStarts.begin(), m_lineStarts.end(), prefix) - 1;
    const auto afterIt = std::lower_bound(m_lineStarts.begin(), m_lineStarts.end(), oldSize - suffix + 1);
    const auto first = qsizetype(firstIt - m_lineStarts.begin());
    const auto after = qsizetype(afterIt - m_lineStarts.begin());
    const qsizetype oldLineCount = qsizetype(m_lineStarts.size());
    const qsizetype keptStart = m_lineStarts[std::size_t(first)];
    // With no unchanged lines at the end, the tail starts one past the text, as if after a final
    // line feed.
    const qsizetype oldTailStart = after < oldLineCount ? m_lineStarts[std::size_t(after)] : oldSize + 1;
    const qsizetype newTailStart = oldTailStart + shift;

    // The kept lines keep their styling only where no block boundary moved over them.
    if (rangesWithin(m_ranges, 0, keptStart, 0) != rangesWithin(ranges, 0, keptStart, 0) ||
        rangesWithin(m_ranges, oldTailStart, oldSize, shift) !=
            rangesWithin(ranges, newTailStart, text.size(), 0))
        return false;

    std::vector<LineStylePtr> lines;
    std::vector<Block> blocks;
    std::vector<qsizetype> starts;
    std::vector<MM::Range> inside;
    std::size_t range = 0;
    qsizetype start = keptStart;
    while (true) {
        // Lines are cut at line feeds up to the tail. The last rebuilt line ends one before the
        // new tail start, or at the text end when there is no tail.
        const qsizetype lineFeed = text.indexOf(u'\n', start);
        const qsizetype end =
            lineFeed < 0 || lineFeed >= newTailStart ? std::min(newTailStart - 1, text.size()) : lineFeed;
        const Block block = classify(start, end, ranges, range, inside);
        lines.push_back(styleLine(QStringView(text).sliced(start, end - start), block, inside));
        blocks.push_back(block);
        starts.push_back(start);
        start = end + 1;
        // Stops at the tail or once the text end is reached, so a text without a final line feed
        // yields its last line exactly once. At least one line is always pushed.
        if (start >= newTailStart || end == text.size())
            break;
    }

    const auto count = qsizetype(lines.size());
    // Replaces old lines [first, after) with the rebuilt ones in each per-line vector, keeping the
    // three aligned.
    auto splice = [&](auto& target, auto& replacement) {
        target.erase(target.begin() + first, target.begin() + after);
        target.insert(target.begin() + first, std::make_move_iterator(replacement.begin()),
                      std::make_move_iterator(replacement.end()));
    };
    splice(m_style.lines, lines);
    splice(m_blocks, blocks);
    splice(m_lineStarts, starts);
    // The starts of the lines after the rebuilt ones move by the length change; the rebuilt starts
    // are already positions in the new text.
    for (auto it = m_lineStarts.begin() + first + count; it != m_lineStarts.end(); ++it)
        *it += shift;
    m_changed = LineRange{first, first + count - 1};
    return true;
}

void IncrementalHighlighter::restyleAll(const QString& text, const std::vector<MM::Range>& ranges,
                                        qsizetype prefix, qsizetype suffix, qsizetype styledLines) {
    // Example for the line count below: old "a\nb" (2 lines) and new "a\nx\nb" give prefix 2 and
    // suffix 1. The new middle "x\n" holds one line feed and the old middle "" none, so there are
    // 3 lines.
    const qsizetype previousLineCount = qsizetype(m_style.lines.size());
    const QStringView previous = m_text;
    // Only the part between the shared start and end can have gained or lost line feeds.
    const qsizetype lineCount =
        previousLineCount == 0
            ? text.count(u'\n') + 1
            : previousLineCount +
                  QStringView(text).sliced(prefix, text.size() - prefix - suffix).count(u'\n') -
                  previous.sliced(prefix, previous.size() - prefix - suffix).count(u'\n');

    DocumentStyle next;
    next.lines.reserve(std::size_t(lineCount));
    std::vector<Block> blocks;
    blocks.reserve(std::size_t(lineCount));
    std::vector<qsizetype> starts;
    starts.reserve(std::size_t(lineCount));
    std::vector<MM::Range> inside;
    std::size_t range = 0;
    qsizetype start = 0;
    for (qsizetype line = 0; line < lineCount; ++line) {
        const qsizetype lineFeed = text.indexOf(u'\n', start);
        const qsizetype end = lineFeed < 0 ? text.size() : lineFeed;
        // The same line in the previous run: unchanged text before it (its line feed included) or
        // after it (the line feed before it included), with the same place inside or outside blocks.
        qsizetype reuse = -1;
        // A line ending before the prefix keeps its index. A line whose preceding line feed lies
        // in the shared end keeps its distance from the last line.
        if (previousLineCount > 0) {
            if (end < prefix)
                reuse = line;
            else if (start >= 1 && start - 1 >= text.size() - suffix)
                reuse = line + (previousLineCount - lineCount);
        }
        const Block block = classify(start, end, ranges, range, inside);
        // Partial lines are always restyled because their block pieces may differ. A reused index
        // must also exist and have had the same block class. A reused null line from highlightTop
        // stays null.
        if (reuse >= 0 && reuse < previousLineCount && block != Block::partial &&
            m_blocks[std::size_t(reuse)] == block)
            next.lines.push_back(m_style.lines[std::size_t(reuse)]);
        else if (styledLines >= 0 && line >= styledLines)
            next.lines.push_back(nullptr); // styled later, by styleMissing
        else
            next.lines.push_back(styleLine(QStringView(text).sliced(start, end - start), block, inside));
        blocks.push_back(block);
        starts.push_back(start);
        start = end + 1;
    }
    // The three per-line vectors are replaced together so that they stay aligned.
    m_style = std::move(next);
    m_blocks = std::move(blocks);
    m_lineStarts = std::move(starts);
}

} // namespace kelp
