/*
 * Paints a fixed-size green capsule holding the word FREE in a heavy caption font.
 */
#include "freebadge.h"

#include "settingslook.h"

#include <QPainter>

namespace kelp {
namespace {

constexpr int kSidePadding = 6;
constexpr int kEndPadding = 2;
const QColor kGreen(52, 199, 89);

} // namespace

FreeBadge::FreeBadge(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text());
}

QString FreeBadge::text() {
    return QStringLiteral("FREE");
}

QFont FreeBadge::badgeFont() const {
    QFont font = SettingsLook::captionFont(this->font());
    font.setWeight(QFont::ExtraBold);
    return font;
}

QSize FreeBadge::sizeHint() const {
    const QFontMetrics metrics(badgeFont());
    // Text width plus 6 on each side and text height plus 2 above and below; paintEvent uses the
    // same badgeFont, so the text fits.
    return {metrics.horizontalAdvance(text()) + 2 * kSidePadding, metrics.height() + 2 * kEndPadding};
}

void FreeBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF capsule(rect());
    painter.setPen(Qt::NoPen);
    painter.setBrush(kGreen);
    // Radii of half the height round both ends into full semicircles.
    painter.drawRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
    painter.setPen(Qt::white);
    painter.setFont(badgeFont());
    painter.drawText(rect(), Qt::AlignCenter, text());
}

} // namespace kelp
