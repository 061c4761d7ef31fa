/*
 * Paints a theme card as a custom button: a stacked soft shadow, the theme preview drawn by
 * ThemePreview::paint in the card's font, an appearance symbol in the accent colour, a border and
 * a focus ring. The widget is kShadow pixels larger than the card on each side so the shadow fits
 * inside it; the setters repaint only when a value actually changes.
 */
#include "themecard.h"

#include "appearance/themecolors.h"
#include "icons/symbols.h"
#include "settingslook.h"
#include "themepreview.h"

#include <QPainter>
#include <QPainterPath>

namespace kelp {
namespace {

constexpr double kRadius = 10;
constexpr int kSymbolSize = 14;
constexpr int kSymbolInset = 10;

} // namespace

ThemeCard::ThemeCard(const Theme& theme, QWidget* parent) : QAbstractButton(parent), m_theme(theme) {
    setToolTip(toolTipFor(theme));
    setAccessibleName(theme.name);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(kPreviewHeight + 2 * kShadow);
}

QString ThemeCard::toolTipFor(const Theme& theme) {
    // An empty isDark means the theme follows the desktop; only then does the tooltip add a
    // sentence.
    if (!theme.isDark)
        return tr("%1 follows your desktop's light or dark style").arg(theme.name);
    return theme.name;
}

QString ThemeCard::appearanceSymbol(const Theme& theme) {
    if (!theme.isDark)
        return QStringLiteral("contrast");
    return *theme.isDark ? QStringLiteral("weather-clear-night") : QStringLiteral("weather-clear");
}

void ThemeCard::setFontName(const QString& fontName) {
    if (fontName == m_fontName)
        return;
    m_fontName = fontName;
    update();
}

void ThemeCard::setSelected(bool selected) {
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

QSize ThemeCard::sizeHint() const {
    return {260, kPreviewHeight + 2 * kShadow};
}

void ThemeCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(kShadow, kShadow, -kShadow, -kShadow);

    // A soft shadow: black at 8% spread over a few pixels, one pixel down.
    painter.setPen(Qt::NoPen);
    for (int i = kShadow; i >= 1; --i) {
        // Each of the three layers has alpha round(255 × 0.08 / 3) = 7; the layers nest and
        // overlap, so the shade builds up close to the card and is faintest at its outer edge.
        painter.setBrush(QColor(0, 0, 0, qRound(255 * 0.08 / kShadow)));
        painter.drawRoundedRect(card.translated(0, 1).adjusted(-i, -i, i, i), kRadius + i, kRadius + i);
    }

    EditorStyle style;
    style.theme = m_theme;
    style.fontName = m_fontName;
    ThemePreview::paint(painter, card, style, m_theme.name, false, palette(), logicalDpiY() / 72.0);

    const QColor accent = ThemeColors::resolve(m_theme.accent, palette());
    const QPixmap symbol = Symbols::pixmap(appearanceSymbol(m_theme), QSize(kSymbolSize, kSymbolSize), accent,
                                           devicePixelRatioF());
    painter.drawPixmap(QPointF(card.right() - kSymbolInset - kSymbolSize, card.top() + kSymbolInset), symbol);

    const double border = m_selected ? 3.0 : 1.0;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(m_selected ? accent : SettingsLook::primaryColor(palette(), 0.12), border));
    // Insetting by half the pen width keeps the whole stroke inside the card: a 3-pixel border is
    // drawn 1.5 pixels in, with the radius reduced to match.
    const double inset = border / 2;
    painter.drawRoundedRect(card.adjusted(inset, inset, -inset, -inset), kRadius - inset, kRadius - inset);

    if (hasFocus()) {
        // The dotted focus ring sits 2 pixels outside the card, within the shadow margin.
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1.0, Qt::DotLine));
        painter.drawRoundedRect(card.adjusted(-2, -2, 2, 2), kRadius + 2, kRadius + 2);
    }
}

} // namespace kelp
