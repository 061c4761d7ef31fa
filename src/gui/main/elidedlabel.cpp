/*
 * A one-line label that draws its text cut off at the right to fit its width, switching to an
 * optional shorter text when the full one does not fit. The full text doubles as the tooltip, and
 * the size hints let a layout shrink the label to zero width.
 */
#include "elidedlabel.h"

#include <QPainter>

namespace kelp {

ElidedLabel::ElidedLabel(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void ElidedLabel::setText(const QString& text) {
    if (text == m_text)
        return;
    m_text = text;
    setToolTip(text);
    // sizeHint depends on the text's width, so the layout is told to ask again.
    updateGeometry();
    update();
}

void ElidedLabel::setTextColor(const QColor& colour) {
    m_colour = colour;
    update();
}

void ElidedLabel::setShortText(const QString& text) {
    if (text == m_shortText)
        return;
    m_shortText = text;
    update();
}

QString ElidedLabel::shownText() const {
    const int width = contentsRect().width();
    const QFontMetrics metrics = fontMetrics();
    // The short text is used only when set and the full text overflows: a 240-pixel text in a
    // 180-pixel label switches to it, and it is itself cut off if still too wide.
    if (m_shortText.isEmpty() || metrics.horizontalAdvance(m_text) <= width)
        return metrics.elidedText(m_text, Qt::ElideRight, width);
    return metrics.elidedText(m_shortText, Qt::ElideRight, width);
}

QSize ElidedLabel::sizeHint() const {
    return {fontMetrics().horizontalAdvance(m_text), fontMetrics().height()};
}

QSize ElidedLabel::minimumSizeHint() const {
    // Zero minimum width lets layouts squeeze the label; shownText cuts the text to whatever is
    // left.
    return {0, fontMetrics().height()};
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The default, invalid colour falls back to the palette's WindowText.
    painter.setPen(m_colour.isValid() ? m_colour : palette().color(QPalette::WindowText));
    painter.drawText(contentsRect(), Qt::AlignLeft | Qt::AlignVCenter, shownText());
}

} // namespace kelp
