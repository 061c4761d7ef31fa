/*
 * Paints each note-list row from a NoteRowContent, built per index from the model's note, the
 * store's tag setting and its clock. rowHeight adds fixed spacing constants to font heights, so
 * sizeHint gives every row the same height. paint walks down the same bands (title, two preview
 * lines, meta line) so that what it draws fits that height. Highlight-based colours are used only
 * when a selected row's view has focus in the active window.
 */
#include "noterowdelegate.h"

#include "appearance/themecolors.h"

#include "icons/symbols.h"
#include "notelistmodel.h"
#include "presentation/noterowcontent.h"
#include "store/notestore.h"
#include "viewfonts.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

namespace kelp {

namespace {

constexpr int kSideInset = 10;  // between the list's edge and a row's rounded background
constexpr int kPadding = 12;    // inside the background
constexpr int kOuterSpace = 5;  // above and below a row's lines
constexpr int kLineSpacing = 4; // between its lines
constexpr int kItemSpacing = 6; // between items of a line
constexpr int kRowGap = 1;      // between two rows' backgrounds

QFont titleFont() {
    return ViewFonts::font(13.5, QFont::DemiBold);
}

QFont previewFont() {
    return ViewFonts::font(12.5);
}

// Multiplies the existing alpha, so an already translucent colour gets fainter: 0.5 × 0.1 gives
// 0.05.
QColor withAlpha(QColor colour, float alpha) {
    colour.setAlphaF(colour.alphaF() * alpha);
    return colour;
}

// Lays the text out in at most two lines of `width`, the second cut with an ellipsis.
void drawTwoLines(QPainter* painter, const QString& text, const QFont& font, const QPoint& topLeft,
                  int width) {
    const QFontMetrics metrics(font);
    // Newlines become spaces, so the first line is cut by width alone and not at a line break.
    QTextLayout layout(QString(text).replace(u'\n', u' '), font);
    layout.beginLayout();
    QTextLine first = layout.createLine();
    // When the layout yields no line, nothing is drawn.
    if (!first.isValid()) {
        layout.endLayout();
        return;
    }
    first.setLineWidth(width);
    // Only the first line is laid out. The remainder is drawn by elidedText, so it ends in an
    // ellipsis and never wraps into a third line.
    const int firstLength = first.textLength();
    layout.endLayout();
    const QString all = layout.text();
    painter->drawText(QRect(topLeft, QSize(width, metrics.height())), Qt::AlignLeft | Qt::AlignTop,
                      all.left(firstLength).trimmed());
    // trimmed drops the space at the break. An empty remainder means the text fitted on one line.
    const QString rest = all.mid(firstLength).trimmed();
    if (rest.isEmpty())
        return;
    // The second line sits one lineSpacing below the first, inside the two-line band that
    // rowHeight reserves.
    painter->drawText(QRect(topLeft + QPoint(0, metrics.lineSpacing()), QSize(width, metrics.height())),
                      Qt::AlignLeft | Qt::AlignTop, metrics.elidedText(rest, Qt::ElideRight, width));
}

} // namespace

NoteRowDelegate::NoteRowDelegate(NoteStore& store, QObject* parent)
    : QStyledItemDelegate(parent), m_store(store) {}

// Fixed parts: 2×1 gap + 2×5 outer + 2×4 line spacing + 8 = 28 px. The 8 matches the extra 4 px
// that paint insets at the top and bottom. Title height, two preview lines and the caption height
// are added to that.
int NoteRowDelegate::rowHeight() {
    const QFontMetrics title(titleFont());
    const QFontMetrics preview(previewFont());
    const QFontMetrics caption(ViewFonts::caption());
    return kRowGap * 2 + kOuterSpace * 2 + title.height() + kLineSpacing + preview.lineSpacing() +
           preview.height() + kLineSpacing + caption.height() + 8;
}

QSize NoteRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    // Both arguments are ignored, so every row reports the same size.
    return {200, rowHeight()};
}

NoteRowContent NoteRowDelegate::content(const QModelIndex& index) const {
    // An index from another model, or a row with no note, gives default content, so the row is
    // drawn empty.
    const auto* model = qobject_cast<const NoteListModel*>(index.model());
    const Note* note = model ? model->noteAt(index.row()) : nullptr;
    if (!note)
        return {};
    // The clock is read on every call, so relative dates follow the time of each repaint.
    return NoteRowContent::of(*note, m_store.showListTags(), m_store.clock().now());
}

void NoteRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    const NoteRowContent row = content(index);
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    const QPalette& p = option.palette;
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    // A selected row in an unfocused or inactive view is drawn with a 10% Text tint instead of the
    // highlight colour.
    const bool emphasised = selected && view && view->hasFocus() && view->isActiveWindow();

    // save and restore bracket the hints, fonts and pens set below, so the view gets its painter
    // back unchanged.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The inset is 10 px at each side and 1 px above and below, which leaves 2 px between
    // neighbouring backgrounds.
    const QRect background = option.rect.adjusted(kSideInset, kRowGap, -kSideInset, -kRowGap);
    if (selected) {
        QPainterPath path;
        path.addRoundedRect(background, 8, 8);
        painter->fillPath(path, emphasised ? p.color(QPalette::Highlight)
                                           : withAlpha(p.color(QPalette::Text), 0.1f));
    } else if (view && index.row() + 1 < index.model()->rowCount() &&
               !view->selectionModel()->isRowSelected(index.row() + 1, {})) {
        // A hairline between two unselected rows.
        painter->fillRect(
            QRect(background.left() + kPadding, option.rect.bottom(), background.width() - 2 * kPadding, 1),
            withAlpha(p.color(QPalette::Text), 0.08f));
    }

    const QColor primary = emphasised ? p.color(QPalette::HighlightedText) : p.color(QPalette::Text);
    // Faded text stays readable on the selection too.
    const QColor selection = p.color(QPalette::Highlight);
    // Faded colours on the highlight go through ThemeColors::readable against the highlight
    // colour.
    const QColor secondary =
        emphasised ? ThemeColors::readable(withAlpha(primary, 0.85f), selection) : ViewFonts::secondary(p);
    const QColor tertiary =
        emphasised ? ThemeColors::readable(withAlpha(primary, 0.7f), selection) : ViewFonts::tertiary(p);
    const QColor accent = emphasised ? primary : p.color(QPalette::Highlight);
    // The device pixel ratio lets symbol pixmaps render at device resolution; it is 1.0 when the
    // painter has no device.
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;

    // The vertical inset of kOuterSpace + 4 = 9 px on each side is what rowHeight accounts for
    // with 2×kOuterSpace + 8.
    const QRect content = background.adjusted(kPadding, kOuterSpace + 4, -kPadding, -(kOuterSpace + 4));
    int y = content.top();

    // Title line, with the pin at its end.
    const QFontMetrics titleMetrics(titleFont());
    // The title runs to the content's right edge unless a pin takes the end.
    int titleRight = content.right();
    if (row.pinned) {
        const int side = QFontMetrics(ViewFonts::caption2()).height();
        // The pin is a square as tall as a caption2 line, centred on the title line. Because
        // QRect::right() is inclusive, right − side + 1 ends it exactly at the content edge.
        const QRect pin(content.right() - side + 1, y + (titleMetrics.height() - side) / 2, side, side);
        painter->drawPixmap(pin, Symbols::pixmap(QStringLiteral("view-pin-filled"), pin.size(), accent, dpr));
        // The title stops 4 px left of the pin.
        titleRight = pin.left() - 4;
    }
    painter->setFont(titleFont());
    painter->setPen(primary);
    // The +1 turns inclusive right coordinates into a width.
    const QRect titleRect(content.left(), y, titleRight - content.left() + 1, titleMetrics.height());
    painter->drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
                      titleMetrics.elidedText(row.title, Qt::ElideRight, titleRect.width()));
    y += titleMetrics.height() + kLineSpacing;

    // Preview, two lines at most.
    const QFontMetrics previewMetrics(previewFont());
    if (!row.preview.isEmpty()) {
        painter->setFont(previewFont());
        painter->setPen(secondary);
        drawTwoLines(painter, row.preview, previewFont(), QPoint(content.left(), y), content.width());
    }
    // The two preview lines are reserved even when the preview is empty or short, so the meta line
    // sits at the same height in every row.
    y += previewMetrics.lineSpacing() + previewMetrics.height() + kLineSpacing;

    // Meta line: date, marks, then the tag at the far end.
    const QFont caption = ViewFonts::caption();
    const QFontMetrics captionMetrics(caption);
    const int lineHeight = captionMetrics.height();
    painter->setFont(caption);
    painter->setPen(tertiary);
    // The date gets exactly its advance, plus one pixel, so the marks follow it after
    // kItemSpacing.
    const int dateWidth = captionMetrics.horizontalAdvance(row.date);
    painter->drawText(QRect(content.left(), y, dateWidth + 1, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                      row.date);
    int x = content.left() + dateWidth + kItemSpacing;
    // Marks are 2 px smaller than the caption line and centred in it.
    const int markSide = lineHeight - 2;
    // The read-only mark comes first, then the sync symbol. An empty slot is skipped without
    // moving x.
    for (const QString& mark :
         {row.readOnly ? QStringLiteral("mail-attachment") : QString(), row.syncSymbol}) {
        if (mark.isEmpty())
            continue;
        const QRect markRect(x, y + (lineHeight - markSide) / 2, markSide, markSide);
        painter->drawPixmap(markRect, Symbols::pixmap(mark, markRect.size(), tertiary, dpr));
        x += markSide + kItemSpacing;
    }
    if (!row.tag.isEmpty()) {
        // The room runs from after the marks to the right edge, less the spacing. The tag is drawn
        // right-aligned and elided to fit, and only when more than 12 px are free.
        const int room = content.right() - x - kItemSpacing;
        if (room > 12) {
            // An unselected row's tag uses the accent at 80%, adjusted to read on the Base colour.
            painter->setPen(emphasised
                                ? accent
                                : ThemeColors::readable(withAlpha(accent, 0.8f), p.color(QPalette::Base)));
            const QString tag = captionMetrics.elidedText(row.tag, Qt::ElideRight, room);
            painter->drawText(QRect(content.right() - room, y, room + 1, lineHeight),
                              Qt::AlignRight | Qt::AlignVCenter, tag);
        }
    }
    painter->restore();
}

} // namespace kelp
