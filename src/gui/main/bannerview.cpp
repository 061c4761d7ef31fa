/*
 * Shows a Banner as a row of symbol, wrapping text and optional button over a faint
 * Highlight-tinted fill. setBanner stores the banner and refreshes every part. The button re-emits
 * the stored banner's action, and a palette change re-renders the symbol so its colour follows the
 * theme.
 */
#include "bannerview.h"

#include "icons/symbols.h"
#include "viewfonts.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace kelp {

namespace {
constexpr int kSymbolSize = 16;
}

BannerView::BannerView(QWidget* parent)
    : QWidget(parent), m_symbol(new QLabel(this)), m_text(new QLabel(this)), m_action(new QPushButton(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 8, 16, 8);
    layout->setSpacing(10);
    layout->addWidget(m_symbol);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_action);
    m_symbol->setFixedSize(kSymbolSize, kSymbolSize);
    m_text->setFont(ViewFonts::callout());
    m_text->setWordWrap(true);
    m_action->setFont(ViewFonts::font(11));
    m_action->setFocusPolicy(Qt::TabFocus);
    // m_banner is read at click time, so the button reports the action of whichever banner was set
    // last.
    connect(m_action, &QPushButton::clicked, this, [this] { Q_EMIT actionTriggered(m_banner.action); });
}

QString BannerView::text() const {
    return m_text->text();
}

void BannerView::setBanner(const Banner& banner) {
    m_banner = banner;
    m_text->setText(banner.text);
    m_action->setText(banner.actionTitle);
    // An empty action title hides the button.
    m_action->setVisible(!banner.actionTitle.isEmpty());
    updateSymbol();
    update();
}

void BannerView::updateSymbol() {
    // Rendered at the widget's device pixel ratio so the 16-pixel symbol uses the screen's full
    // resolution.
    m_symbol->setPixmap(Symbols::pixmap(m_banner.symbol, QSize(kSymbolSize, kSymbolSize),
                                        palette().color(QPalette::Highlight), devicePixelRatioF()));
}

void BannerView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QColor wash = palette().color(QPalette::Highlight);
    // The accent colour at 8% opacity.
    wash.setAlphaF(0.08f);
    painter.fillRect(rect(), wash);
}

void BannerView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The symbol pixmap has its colour baked in, so it has to be rendered again when the palette
    // changes.
    if (event->type() == QEvent::PaletteChange)
        updateSymbol();
}

} // namespace kelp
