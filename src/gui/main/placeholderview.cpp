/*
 * Shows a Placeholder as a vertically centred column of symbol, bold title and wrapped
 * description, with equal stretches above and below. setPlaceholder stores the value and fills the
 * labels. updateSymbol renders the symbol and tints the description from the current palette, and
 * it runs again on every palette change so a theme switch recolours both.
 */
#include "placeholderview.h"

#include "icons/symbols.h"
#include "viewfonts.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace kelp {

namespace {
constexpr int kSymbolSize = 44;
}

PlaceholderView::PlaceholderView(QWidget* parent)
    : QWidget(parent), m_symbol(new QLabel(this)), m_title(new QLabel(this)),
      m_description(new QLabel(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(0);
    // Equal stretches above and below centre the group vertically.
    layout->addStretch(1);
    layout->addWidget(m_symbol, 0, Qt::AlignHCenter);
    layout->addSpacing(12);
    // Texts fill the width and centre themselves: a wrapping label placed with an alignment gets
    // only its preferred width and loses words.
    layout->addWidget(m_title);
    layout->addSpacing(6);
    layout->addWidget(m_description);
    layout->addStretch(1);

    m_title->setFont(ViewFonts::font(17, QFont::Bold));
    m_description->setFont(ViewFonts::font(13));
    m_description->setWordWrap(true);
    m_description->setAlignment(Qt::AlignHCenter);
    m_title->setAlignment(Qt::AlignHCenter);
    m_title->setObjectName(QStringLiteral("placeholderTitle"));
    m_description->setObjectName(QStringLiteral("placeholderDescription"));
    setAutoFillBackground(false);
}

QString PlaceholderView::title() const {
    return m_title->text();
}

QString PlaceholderView::description() const {
    return m_description->text();
}

void PlaceholderView::setPlaceholder(const Placeholder& placeholder) {
    // The title check lets the first call through even when it equals the default-constructed
    // m_placeholder, whose labels are still empty.
    if (placeholder == m_placeholder && !m_title->text().isEmpty())
        return;
    m_placeholder = placeholder;
    m_title->setText(placeholder.title);
    m_description->setText(placeholder.description);
    updateSymbol();
}

void PlaceholderView::updateSymbol() {
    const QPalette& p = palette();
    m_symbol->setPixmap(Symbols::pixmap(m_placeholder.symbol, QSize(kSymbolSize, kSymbolSize),
                                        ViewFonts::tertiary(p), devicePixelRatioF()));
    // Only the description's WindowText, the role QLabel draws with, is changed; the title keeps
    // its inherited colour.
    QPalette secondary = m_description->palette();
    secondary.setColor(QPalette::WindowText, ViewFonts::secondary(p));
    m_description->setPalette(secondary);
}

void PlaceholderView::changeEvent(QEvent* event) {
    // The base class runs first so the palette is updated before the recolouring.
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        updateSymbol();
}

} // namespace kelp
