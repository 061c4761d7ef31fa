/*
 * Paints every sidebar row itself and handles clicks on its own disclosure arrows. The constructor
 * turns off Qt's indentation and branch decoration, so drawRow lays out each row from left to
 * right: depth() counts the row's ancestors, tag rows are indented by that depth and given a
 * chevron, then come the symbol, the title and the count. mousePressEvent tests the same
 * arrowRect() that drawRow paints into, so the clickable arrow stays exactly where it is drawn.
 * Both focus handlers repaint the viewport because drawRow picks the selection colours from the
 * current focus.
 */
#include "sidebartree.h"

#include "icons/symbols.h"
#include "sidebarmodel.h"
#include "viewfonts.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace kelp {

namespace {
constexpr int kInset = 8;       // the rounded selection's gap to the column edges
constexpr int kPadding = 8;     // from the selection's edge to the content
constexpr int kArrowWidth = 14; // room for a disclosure arrow
constexpr int kIndent = 14;     // per tag level
constexpr int kSymbolSize = 16;
} // namespace

// Indentation 0 and no root decoration leave Qt to draw neither branch lines nor arrows; drawRow
// supplies both indent and chevron itself.
SidebarTree::SidebarTree(QWidget* parent) : QTreeView(parent) {
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setIndentation(0);
    setUniformRowHeights(false);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMouseTracking(false);
    viewport()->setBackgroundRole(QPalette::Window);
    setBackgroundRole(QPalette::Window);
}

// A top-level row has depth 0 and its child has depth 1; drawRow and arrowRect both multiply this
// by kIndent.
int SidebarTree::depth(const QModelIndex& index) const {
    int d = 0;
    for (QModelIndex p = index.parent(); p.isValid(); p = p.parent())
        ++d;
    return d;
}

QRect SidebarTree::arrowRect(const QModelIndex& index) const {
    const QRect row = visualRect(index);
    // The arrow starts 4 pixels left of where a tag's content starts at that depth: at depth 1, x
    // = left + 8 + 8 - 4 + 14 = left + 26, while drawRow starts the content at left + 30.
    const int x = row.left() + kInset + kPadding - 4 + depth(index) * kIndent;
    return QRect(x, row.top(), kArrowWidth, row.height());
}

// The count is right-aligned at area.right(), with each character centred in a cell as wide as the
// widest digit.
void SidebarTree::paintCount(QPainter* painter, const QRect& area, const QString& count,
                             const QColor& colour) const {
    // Digits in cells of one width, so counts line up and do not shift as they change.
    const QFont font = ViewFonts::caption();
    const QFontMetrics metrics(font);
    int cell = 0;
    for (char16_t digit = u'0'; digit <= u'9'; ++digit)
        cell = qMax(cell, metrics.horizontalAdvance(QChar(digit)));
    painter->setFont(font);
    painter->setPen(colour);
    // For "42" with a 7-pixel cell, the first digit's cell starts 14 pixels left of area.right()
    // and the second starts 7 pixels left of it.
    int x = area.right() - cell * int(count.size());
    for (const QChar c : count) {
        painter->drawText(QRect(x, area.top(), cell, area.height()), Qt::AlignCenter, QString(c));
        x += cell;
    }
}

void SidebarTree::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
    // Rows are drawn only when the model is a SidebarModel; with any other model nothing is
    // painted.
    const auto* sidebar = qobject_cast<const SidebarModel*>(model());
    if (!sidebar)
        return;
    const QPalette& p = palette();
    const QRect row = option.rect;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    // A header row shows only its title, in the tertiary colour and aligned to the bottom 5 pixels
    // above the row's edge, with no selection pill.
    if (sidebar->kind(index) == SidebarModel::RowKind::header) {
        painter->setFont(ViewFonts::font(11, QFont::DemiBold));
        painter->setPen(ViewFonts::tertiary(p));
        painter->drawText(row.adjusted(kInset + kPadding, 0, -kInset, -5), Qt::AlignLeft | Qt::AlignBottom,
                          index.data().toString());
        painter->restore();
        return;
    }

    const bool selected = selectionModel() && selectionModel()->isSelected(index);
    // The Highlight fill is used only when the row is selected and the tree has focus in the
    // active window; otherwise a selected row gets a 10% text-colour fill.
    const bool emphasised = selected && hasFocus() && isActiveWindow();
    const QRect pill = row.adjusted(kInset, 1, -kInset, -1);
    if (selected) {
        QColor fill = p.color(QPalette::Highlight);
        if (!emphasised) {
            fill = p.color(QPalette::Text);
            fill.setAlphaF(0.1f);
        }
        QPainterPath path;
        path.addRoundedRect(pill, 6, 6);
        painter->fillPath(path, fill);
    }
    const QColor textColour = emphasised ? p.color(QPalette::HighlightedText) : p.color(QPalette::Text);
    // The symbol normally takes the accent (Highlight) colour, which would disappear on a
    // Highlight fill, so an emphasised row draws it in the highlighted text colour.
    const QColor symbolColour = emphasised ? textColour : p.color(QPalette::Highlight);

    int x = pill.left() + kPadding;
    // Only tag rows are indented by depth and given arrow room, and kArrowWidth is added even when
    // a tag has no children, so a leaf's symbol lines up with its siblings' symbols.
    if (sidebar->kind(index) == SidebarModel::RowKind::tag) {
        x += depth(index) * kIndent;
        if (model()->hasChildren(index)) {
            // A chevron pointing right, or down when open.
            const QRect arrow = arrowRect(index);
            const QPointF c = QRectF(arrow).center();
            QPainterPath chevron;
            if (isExpanded(index)) {
                chevron.moveTo(c + QPointF(-3.5, -1.5));
                chevron.lineTo(c + QPointF(0, 2));
                chevron.lineTo(c + QPointF(3.5, -1.5));
            } else {
                chevron.moveTo(c + QPointF(-1.5, -3.5));
                chevron.lineTo(c + QPointF(2, 0));
                chevron.lineTo(c + QPointF(-1.5, 3.5));
            }
            painter->setPen(QPen(emphasised ? textColour : ViewFonts::tertiary(p), 1.5, Qt::SolidLine,
                                 Qt::RoundCap, Qt::RoundJoin));
            painter->drawPath(chevron);
        }
        x += kArrowWidth;
    }
    const QString symbol = index.data(SidebarModel::SymbolRole).toString();
    const QRect symbolRect(x, pill.top() + (pill.height() - kSymbolSize) / 2, kSymbolSize, kSymbolSize);
    painter->drawPixmap(symbolRect,
                        Symbols::pixmap(symbol, symbolRect.size(), symbolColour, devicePixelRatioF()));
    // The title begins 8 pixels after the symbol's right edge.
    x = symbolRect.right() + 1 + 8;

    const QString count = index.data(SidebarModel::CountRole).toString();
    QRect textArea(x, pill.top(), pill.right() - kPadding - x, pill.height());
    // The title area is shortened by the count's width plus 12 pixels, so the title is elided
    // before it reaches the count.
    if (!count.isEmpty()) {
        paintCount(painter, textArea, count, emphasised ? textColour : ViewFonts::tertiary(p));
        textArea.setRight(textArea.right() - QFontMetrics(ViewFonts::caption()).horizontalAdvance(count) -
                          12);
    }
    painter->setFont(ViewFonts::body());
    painter->setPen(textColour);
    const QString title = index.data().toString();
    painter->drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(painter->font()).elidedText(title, Qt::ElideRight, textArea.width()));
    painter->restore();
}

// A left press inside the arrow of a row with children toggles it and is accepted, so the base
// class neither selects the row nor acts on the press; every other press goes to QTreeView.
void SidebarTree::mousePressEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && model()->hasChildren(index) && event->button() == Qt::LeftButton &&
        arrowRect(index).contains(event->position().toPoint())) {
        setExpanded(index, !isExpanded(index));
        event->accept();
        return;
    }
    QTreeView::mousePressEvent(event);
}

// Repainting is needed because drawRow's emphasis depends on hasFocus(), and focus changes alone
// do not redraw the rows.
void SidebarTree::focusInEvent(QFocusEvent* event) {
    QTreeView::focusInEvent(event);
    viewport()->update();
}

void SidebarTree::focusOutEvent(QFocusEvent* event) {
    QTreeView::focusOutEvent(event);
    viewport()->update();
}

} // namespace kelp
