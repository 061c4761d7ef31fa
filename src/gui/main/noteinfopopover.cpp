/*
 * Shows a note's info rows as a popup grid. It rebuilds its label and value widgets whenever the
 * rows or the palette change, and sizes its height to fit them at a fixed width. setNote feeds in
 * the rows, rebuild makes the widgets, fitHeight sets the height, and showBelow places and shows
 * the popover; hiding it emits closed.
 */
#include "noteinfopopover.h"

#include "viewfonts.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QScreen>

namespace kelp {

// As a Qt::Popup it closes on a click outside itself, which hides it and so emits closed.
NoteInfoPopover::NoteInfoPopover(QWidget* parent) : QFrame(parent, Qt::Popup), m_grid(new QGridLayout(this)) {
    // Takes the parent's font and palette even though it is a separate window.
    setAttribute(Qt::WA_WindowPropagation);
    // The click that closes the popover on its button must not open it again.
    setAttribute(Qt::WA_NoMouseReplay);
    setFrameShape(QFrame::StyledPanel);
    setFixedWidth(280);
    m_grid->setContentsMargins(16, 16, 16, 16);
    m_grid->setHorizontalSpacing(16);
    m_grid->setVerticalSpacing(8);
    m_grid->setColumnStretch(1, 1);
    setFont(ViewFonts::callout());
}

void NoteInfoPopover::setNote(const Note& note) {
    QList<NoteInfo::Row> rows = NoteInfo::rows(note);
    // Equal rows leave the widgets as they are, so a selection in a value survives repeated calls.
    if (rows == m_rows)
        return;
    m_rows = std::move(rows);
    rebuild();
}

void NoteInfoPopover::rebuild() {
    // Every old widget is deleted before the new rows go in, so the grid never mixes old and new
    // rows.
    while (QLayoutItem* item = m_grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QColor secondary = ViewFonts::secondary(palette());
    for (int i = 0; i < m_rows.size(); ++i) {
        const NoteInfo::Row& row = m_rows[i];
        // The row's index is also its grid row, so a separator takes a row of its own spanning
        // both columns.
        if (row.isSeparator()) {
            auto* line = new QFrame(this);
            line->setFrameShape(QFrame::HLine);
            line->setFrameShadow(QFrame::Plain);
            QPalette linePalette = line->palette();
            QColor colour = palette().color(QPalette::WindowText);
            // The line is the text colour at 15% opacity.
            colour.setAlphaF(0.15f);
            linePalette.setColor(QPalette::WindowText, colour);
            line->setPalette(linePalette);
            m_grid->addWidget(line, i, 0, 1, 2);
            continue;
        }
        auto* label = new QLabel(row.label, this);
        QPalette labelPalette = label->palette();
        labelPalette.setColor(QPalette::WindowText, secondary);
        label->setPalette(labelPalette);
        auto* value = new QLabel(row.value, this);
        // Each value label is named after its row's label, so it can be found by that label.
        value->setObjectName(row.label);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        value->setWordWrap(true);
        m_grid->addWidget(label, i, 0, Qt::AlignLeft | Qt::AlignTop);
        m_grid->addWidget(value, i, 1); // filling its cell, so a wrapped value gets its height
    }
    fitHeight();
}

void NoteInfoPopover::fitHeight() {
    // Values wrap at the fixed width, so the height follows from it.
    m_grid->activate();
    // activate() first, so the layout knows its new items before it is asked for a height. Of the
    // 280 px width, 32 px go to margins, and the rest is shared by both columns.
    setFixedHeight(m_grid->totalHeightForWidth(width()));
}

QString NoteInfoPopover::value(const QString& label) const {
    for (const NoteInfo::Row& row : m_rows) {
        if (row.label == label)
            return row.value;
    }
    return {};
}

void NoteInfoPopover::showBelow(QWidget* anchor) {
    // Fitted again here, so the height is current when the popover is placed.
    fitHeight();
    // The right edges are aligned, and the popover sits 4 px below the anchor.
    QPoint at = anchor->mapToGlobal(QPoint(anchor->width() - width(), anchor->height() + 4));
    if (const QScreen* screen = anchor->screen()) {
        const QRect available = screen->availableGeometry();
        // Kept inside the screen's work area. With a work area spanning x 0 to 1919 and a width of
        // 280, an x of −50 becomes 0 and 1800 becomes 1639.
        at.setX(qBound(available.left(), at.x(), available.right() - width()));
    }
    move(at);
    show();
}

void NoteInfoPopover::changeEvent(QEvent* event) {
    QFrame::changeEvent(event);
    // The labels' faded colours come from the palette.
    if (event->type() == QEvent::PaletteChange && !m_rows.isEmpty())
        rebuild();
}

void NoteInfoPopover::hideEvent(QHideEvent* event) {
    QFrame::hideEvent(event);
    Q_EMIT closed();
}

} // namespace kelp
