/*
 * Draws twelve spokes around the centre, with a timer advancing m_step every 80 ms while the
 * widget is shown; the spoke at m_step is the most opaque and each spoke before it is fainter.
 */
#include "spinner.h"

#include "viewfonts.h"

#include <QPainter>

namespace kelp {

namespace {
constexpr int kSpokes = 12;
}

Spinner::Spinner(QWidget* parent) : QWidget(parent) {
    setFixedSize(sizeHint());
    m_timer.setInterval(80);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % kSpokes;
        update();
    });
}

void Spinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(width() / 2.0, height() / 2.0);
    const double radius = qMin(width(), height()) / 2.0;
    QColor colour = ViewFonts::secondary(palette());
    const float base = colour.alphaF();
    for (int i = 0; i < kSpokes; ++i) {
        // With m_step 3, spoke 3 has age 0 and full alpha, spoke 2 has age 1 and about 0.93 of it,
        // and spoke 4 has age 11 and about 0.22 of it.
        const int age = (m_step - i + kSpokes) % kSpokes;
        colour.setAlphaF(base * (1.0f - float(age) / kSpokes * 0.85f));
        painter.setPen(QPen(colour, 1.6, Qt::SolidLine, Qt::RoundCap));
        painter.save();
        painter.rotate(i * 360.0 / kSpokes);
        // Each spoke runs from 45% to 90% of the radius.
        painter.drawLine(QPointF(0, -radius * 0.45), QPointF(0, -radius * 0.9));
        painter.restore();
    }
}

void Spinner::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The timer runs only while shown, which isTurning() reports.
    m_timer.start();
}

void Spinner::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_timer.stop();
}

} // namespace kelp
