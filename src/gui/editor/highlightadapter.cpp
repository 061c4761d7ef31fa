/*
 * Turns the highlighter's per-line styling into Qt formats on a QTextDocument. setStyle stores
 * fonts, colours and spacing, empties the format cache and raises a generation counter. apply and
 * applyLines then walk the blocks and skip each one whose attached AppliedStyle already holds
 * equal styling from the current generation. Every other block gets layout format ranges plus a
 * block format for its spacing. Character formats are built once for each distinct attribute key
 * and kept until the next setStyle. Restyled blocks are gathered into spans of neighbouring blocks
 * and marked dirty at the end, so the document lays them out again.
 */
#include "highlightadapter.h"

#include "appearance/editorfonts.h"
#include "appearance/themecolors.h"
#include "editor/highlightstyle.h"

#include <QFontDatabase>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

namespace kelp {
namespace {

// What a block shows: its line styling (shared with the highlighter's result) under one style.
class AppliedStyle : public QTextBlockUserData {
public:
    // Keeping the shared pointer lets the next apply try a pointer comparison before comparing
    // contents.
    AppliedStyle(LineStylePtr line, quint64 styleGeneration)
        : style(std::move(line)), generation(styleGeneration) {}
    LineStylePtr style;
    quint64 generation;
};

// The attributes that decide the character format (the link target does not).
quint64 formatKey(const TextAttributes& a) {
    // Each attribute has its own bit range: font 0-7, heading level 8-15, bold 16, italic 17,
    // foreground 24-31, background 32-39, underline 40, strikethrough 41. Distinct attributes give
    // distinct keys as long as each value fits its range.
    return quint64(a.font) | quint64(a.headingLevel) << 8 | quint64(a.bold) << 16 | quint64(a.italic) << 17 |
           quint64(a.foreground) << 24 | quint64(a.background) << 32 | quint64(a.underline) << 40 |
           quint64(a.strikethrough) << 41;
}

QColor withAlpha(const ColorSpec& spec, const QPalette& palette) {
    QColor colour = ThemeColors::resolve(spec.color, palette);
    // The spec's alpha scales the resolved colour's own alpha: 0.5 on an opaque colour gives 0.5,
    // and 0.5 on a colour at 0.8 gives 0.4.
    colour.setAlphaF(float(colour.alphaF() * spec.alpha));
    return colour;
}

QFont fontFor(const FontSpec& spec, const EditorStyle& style) {
    QFont font;
    // Monospace runs take the system's fixed-width font with the spec's size and weight; all other
    // runs take the editor font.
    if (spec.monospace) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPointSizeF(spec.pointSize);
        font.setWeight(QFont::Weight(int(spec.weight)));
    } else {
        font = EditorFonts::font(style, spec.pointSize, spec.weight);
    }
    font.setItalic(spec.italic);
    return font;
}

} // namespace

HighlightAdapter::HighlightAdapter(QTextDocument* document) : m_document(document) {}

void HighlightAdapter::setStyle(const EditorStyle& style, const QPalette& palette, double pixelsPerPoint) {
    m_style = style;
    m_palette = palette;
    m_pixelsPerPoint = pixelsPerPoint;
    // Cached formats hold the old fonts and colours, so they are dropped. The new generation makes
    // every block's AppliedStyle stale, so the next apply restyles all of them.
    m_formats.clear();
    ++m_generation;
}

QTextCharFormat HighlightAdapter::charFormat(const TextAttributes& a) {
    const quint64 key = formatKey(a);
    const auto found = m_formats.constFind(key);
    if (found != m_formats.constEnd())
        return *found;
    QTextCharFormat format;
    // Plain body text that is neither bold nor italic sets no font, so it keeps the document's
    // default font.
    if (a.font != FontRole::body || a.bold || a.italic)
        format.setFont(fontFor(HighlightStyle::font(a, m_style), m_style),
                       QTextCharFormat::FontPropertiesAll);
    const std::optional<ColorSpec> background = HighlightStyle::background(a.background, m_style.theme);
    if (background)
        format.setBackground(withAlpha(*background, m_palette));
    // Default text with no background sets no colour and so keeps the palette's. A background
    // forces an explicit foreground, so its contrast can be checked against that background.
    if (a.foreground != ColorRole::text || background) {
        QColor colour = withAlpha(HighlightStyle::foreground(a.foreground, m_style.theme), m_palette);
        // Text reads at AA contrast on what is drawn under it, in every theme; the dimmed Markdown
        // markers are decoration and stay dim.
        if (a.foreground != ColorRole::marker) {
            const QColor base = m_palette.color(QPalette::Base);
            colour = ThemeColors::readable(
                colour, background ? ThemeColors::over(withAlpha(*background, m_palette), base) : base);
        }
        format.setForeground(colour);
    }
    if (a.underline)
        format.setFontUnderline(true);
    if (a.strikethrough)
        format.setFontStrikeOut(true);
    m_formats.insert(key, format);
    return format;
}

QTextBlockFormat HighlightAdapter::blockFormat(int paragraphLevel) const {
    const ParagraphSpec spec = HighlightStyle::paragraph(paragraphLevel, m_style);
    QTextBlockFormat format;
    format.setLineHeight(spec.lineSpacing * m_pixelsPerPoint, QTextBlockFormat::LineDistanceHeight);
    format.setBottomMargin(spec.paragraphSpacing * m_pixelsPerPoint);
    format.setTopMargin(spec.spacingBefore * m_pixelsPerPoint);
    return format;
}

void HighlightAdapter::applyLines(const DocumentStyle& style, qsizetype first, qsizetype last) {
    // A style whose line count differs from the block count is ignored, so no block gets another
    // line's runs.
    if (qsizetype(style.lines.size()) != m_document->blockCount())
        return;
    // This walk counts as a full one for the current style, so later applies with onlyLines may
    // skip lines they do not name, even though the text is styled a part at a time.
    m_appliedGeneration = m_generation;
    apply(style, std::make_pair(first, last));
}

void HighlightAdapter::apply(const DocumentStyle& style,
                             std::optional<std::pair<qsizetype, qsizetype>> onlyLines) {
    m_lastRestyled = 0;
    // A partial walk is trusted only when the current style has been fully applied and the line
    // count matches. For example, right after setStyle a call with onlyLines {5, 7} still visits
    // every block.
    const bool partial = onlyLines && m_appliedGeneration == m_generation &&
                         qsizetype(style.lines.size()) == m_document->blockCount();
    std::size_t index = partial ? std::size_t(std::max<qsizetype>(onlyLines->first, 0)) : 0;
    // onlyLines is inclusive, so the end is last + 1, clamped to the line count. {3, 5} on 10
    // lines visits 3, 4 and 5; a negative first becomes 0.
    const std::size_t end =
        partial ? std::min(style.lines.size(), std::size_t(std::max<qsizetype>(onlyLines->second + 1, 0)))
                : style.lines.size();
    m_lastAppliedAll = !partial;
    if (!partial)
        m_appliedGeneration = m_generation;
    QTextCursor cursor(m_document);
    bool editing = false;
    // Restyled blocks, as runs of neighbouring blocks, are laid out again at the end.
    std::vector<std::pair<int, int>> dirty;
    for (QTextBlock block = index < end ? m_document->findBlockByNumber(int(index)) : QTextBlock();
         block.isValid() && index < end; block = block.next(), ++index) {
        const LineStylePtr& line = style.lines[index];
        if (!line)
            continue; // not styled yet: the block shows what it showed until it is
        auto* applied = static_cast<AppliedStyle*>(block.userData());
        // Only a block styled under the current generation can be skipped. Equal contents under a
        // new pointer just take the new pointer, so the next comparison is a pointer comparison
        // again.
        if (applied && applied->generation == m_generation) {
            if (applied->style == line)
                continue;
            if (*applied->style == *line) {
                applied->style = line;
                continue;
            }
        }
        QList<QTextLayout::FormatRange> ranges;
        ranges.reserve(qsizetype(line->runs.size()));
        for (const StyledRun& run : line->runs)
            ranges.append({int(run.start), int(run.length), charFormat(run.attributes)});
        // Formats go into the layout, so they are not document edits and do not show up in the
        // text.
        block.layout()->setFormats(ranges);
        // A new block takes the format of the one it was split from, so the block's own format is
        // compared rather than what was applied to it before.
        const QTextBlockFormat wanted = blockFormat(line->paragraphLevel);
        const QTextBlockFormat has = block.blockFormat();
        if (has.lineHeight() != wanted.lineHeight() || has.lineHeightType() != wanted.lineHeightType() ||
            has.topMargin() != wanted.topMargin() || has.bottomMargin() != wanted.bottomMargin()) {
            // All block-format merges of one walk go into a single edit block.
            if (!editing) {
                cursor.beginEditBlock();
                editing = true;
            }
            cursor.setPosition(block.position());
            cursor.mergeBlockFormat(wanted);
        }
        block.setUserData(new AppliedStyle(line, m_generation));
        const int from = block.position();
        const int to = from + block.length();
        // Neighbouring blocks join one span: a block at 0 of length 10 followed by one at 10 of
        // length 5 gives (0, 15).
        if (!dirty.empty() && dirty.back().second == from)
            dirty.back().second = to;
        else
            dirty.emplace_back(from, to);
        ++m_lastRestyled;
    }
    if (editing)
        cursor.endEditBlock();
    // Layout formats do not change the document, so the restyled spans must be marked dirty before
    // they are laid out and painted again.
    for (const auto& [from, to] : dirty)
        m_document->markContentsDirty(from, to - from);
}

} // namespace kelp
