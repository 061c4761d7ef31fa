/*
 * Shows the sync controller's status in the sidebar's bottom strip. refresh turns the controller's
 * status and last sync time into a SyncBarState, then sets the text and short text, shows either
 * the spinner or the symbol, and enables or disables the button. It runs at construction and on
 * each statusChanged or lastSyncChanged. updateColours tints the symbol pixmap and the button icon
 * from the palette and the state, and runs after each refresh and on palette changes, because
 * those pixmaps are tinted only when they are set.
 */
#include "syncbar.h"

#include "elidedlabel.h"
#include "icons/symbols.h"
#include "spinner.h"
#include "sync/synccontroller.h"
#include "viewfonts.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

namespace kelp {

namespace {
constexpr int kSymbolSize = 16;
const QColor kWarningOrange(0xF0, 0x8A, 0x24);
} // namespace

SyncBar::SyncBar(SyncController& sync, QWidget* parent)
    : QWidget(parent), m_sync(sync), m_symbol(new QLabel(this)), m_spinner(new Spinner(this)),
      m_text(new ElidedLabel(this)), m_button(new QToolButton(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 10, 14, 10);
    layout->setSpacing(8);
    layout->addWidget(m_symbol);
    layout->addWidget(m_spinner);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_button);

    m_symbol->setFixedSize(kSymbolSize, kSymbolSize);
    m_text->setFont(ViewFonts::caption());
    m_button->setAutoRaise(true);
    m_button->setIconSize(QSize(15, 15));
    // The shortcut text is given in the platform's native form.
    m_button->setToolTip(
        SyncBarState::buttonToolTip(QKeySequence(Qt::CTRL | Qt::Key_R).toString(QKeySequence::NativeText)));
    m_button->setFocusPolicy(Qt::NoFocus);
    connect(m_button, &QToolButton::clicked, this, [this] { m_sync.syncNow(true); });

    connect(&sync, &SyncController::statusChanged, this, &SyncBar::refresh);
    connect(&sync, &SyncController::lastSyncChanged, this, &SyncBar::refresh);
    // At this point m_state is still default-built; the symbol is set only once refresh has given
    // the state a symbol.
    updateColours();
    refresh();
}

void SyncBar::refresh() {
    m_state = SyncBarState::of(m_sync.status(), m_sync.lastSync());
    m_text->setText(m_state.text);
    m_text->setShortText(m_state.shortText);
    m_spinner->setVisible(m_state.spinner);
    // The spinner and the symbol take turns, so exactly one of them is shown.
    m_symbol->setVisible(!m_state.spinner);
    m_button->setEnabled(m_state.buttonEnabled);
    updateColours();
}

void SyncBar::updateColours() {
    const QPalette& p = palette();
    const QColor secondary = ViewFonts::secondary(p);
    m_text->setTextColor(secondary);
    // An empty symbol leaves the label's previous pixmap in place.
    if (!m_state.symbol.isEmpty())
        m_symbol->setPixmap(Symbols::pixmap(m_state.symbol, QSize(kSymbolSize, kSymbolSize),
                                            m_state.warning ? kWarningOrange : secondary,
                                            devicePixelRatioF()));
    m_button->setIcon(Symbols::icon(QStringLiteral("view-refresh"), p, QPalette::WindowText));
}

void SyncBar::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        updateColours();
}

void SyncBar::paintEvent(QPaintEvent*) {
    // The bar material: the window colour, a shade apart from the list above, under a hairline.
    QPainter painter(this);
    const QPalette& p = palette();
    painter.fillRect(rect(), p.color(QPalette::Window));
    QColor line = p.color(QPalette::WindowText);
    line.setAlphaF(0.12f);
    // A one-pixel line across the top, in the window text colour at 12% alpha.
    painter.fillRect(QRect(0, 0, width(), 1), line);
}

} // namespace kelp
