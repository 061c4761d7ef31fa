/*
 * Draws one selectable app icon cell and sizes it from its name. The image is loaded once, in the
 * constructor. sizeHint gives the content size, and paintEvent centres a box of that size
 * horizontally in the widget, so the highlight and the focus ring hug the content even when the
 * grid column is wider.
 */
#include "iconcell.h"

#include "appearance/appiconimage.h"
#include "settingslook.h"

#include <QPainter>
#include <QPainterPath>

namespace kelp {
namespace {

constexpr int kPadding = 8;
constexpr int kSpacing = 6;
constexpr double kPlaceholderRadius = 18;
constexpr double kHighlightRadius = 14;

} // namespace

IconCell::IconCell(const QString& name, QWidget* parent) : QAbstractButton(parent), m_name(name) {
    // A missing image leaves m_image null, which paintEvent draws as the grey placeholder.
    if (const std::optional<QImage> image = AppIconImage::image(name))
        m_image = *image;
    setAccessibleName(name);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void IconCell::setCurrent(bool current) {
    // Returning early when nothing changes avoids a needless relayout and repaint.
    if (current == m_current)
        return;
    m_current = current;
    updateGeometry(); // the name's weight changes its width
    update();
}

QFont IconCell::nameFont() const {
    QFont font = SettingsLook::calloutFont(this->font());
    font.setWeight(m_current ? QFont::DemiBold : QFont::Normal);
    return font;
}

QSize IconCell::sizeHint() const {
    const QFontMetrics metrics(nameFont());
    // A name wider than the image widens the cell: a 120-pixel name gives 120 + 16 = 136 across;
    // the height is 8 + 96 + 6 + text height + 8.
    const int width = std::max(kImageSize, metrics.horizontalAdvance(m_name));
    return {width + 2 * kPadding, kPadding + kImageSize + kSpacing + metrics.height() + kPadding};
}

void IconCell::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QSize content = sizeHint();
    const QRectF cell(QPointF((width() - content.width()) / 2.0, 0), QSizeF(content));
    if (m_current) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(SettingsLook::primaryColor(palette(), 0.08));
        painter.drawRoundedRect(cell, kHighlightRadius, kHighlightRadius);
    }

    const QRectF image(cell.center().x() - kImageSize / 2.0, cell.top() + kPadding, kImageSize, kImageSize);
    if (m_image.isNull()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(142, 142, 147, 90));
        painter.drawRoundedRect(image, kPlaceholderRadius, kPlaceholderRadius);
    } else {
        const double ratio = devicePixelRatioF();
        // Scaled in device pixels and tagged with the ratio, then centred in the 96 × 96 box, so a
        // non-square image is letterboxed rather than stretched.
        QImage scaled = m_image.scaled(QSize(kImageSize, kImageSize) * ratio, Qt::KeepAspectRatio,
                                       Qt::SmoothTransformation);
        scaled.setDevicePixelRatio(ratio);
        const QSizeF shown = QSizeF(scaled.size()) / ratio;
        painter.drawImage(
            QPointF(image.center().x() - shown.width() / 2, image.center().y() - shown.height() / 2), scaled);
    }

    painter.setFont(nameFont());
    painter.setPen(palette().color(QPalette::WindowText));
    const QRectF label(cell.left(), image.bottom() + kSpacing, cell.width(),
                       QFontMetrics(nameFont()).height());
    painter.drawText(label, Qt::AlignHCenter | Qt::AlignTop, m_name);

    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1.0, Qt::DotLine));
        // Inset by half a pixel so the 1-pixel dotted line falls on whole pixels.
        painter.drawRoundedRect(cell.adjusted(0.5, 0.5, -0.5, -0.5), kHighlightRadius, kHighlightRadius);
    }
}

} // namespace kelp
