/*
 * Builds the confirmation asked before the trash is emptied: a symbol beside a bold question and a
 * wrapped explanation, with Cancel and Empty Trash on a row pushed to the right. Empty Trash
 * accepts the dialog and Cancel rejects it, and the two getters return the labels' texts.
 */
#include "emptytrashdialog.h"

#include "icons/symbols.h"
#include "viewfonts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelp {
namespace {
constexpr int kSymbolSize = 40;
constexpr int kTextWidth = 300; // wide enough that the title and the sentence never cut off
const QColor kDestructiveRed(0xD7, 0x3A, 0x2F);
} // namespace

EmptyTrashDialog::EmptyTrashDialog(QWidget* parent)
    : QDialog(parent), m_question(new QLabel(QStringLiteral("Empty Trash?"), this)),
      m_explanation(new QLabel(QStringLiteral("Notes in Kelp's trash will be deleted for good."), this)),
      m_empty(new QPushButton(QStringLiteral("Empty Trash"), this)),
      m_cancel(new QPushButton(QStringLiteral("Cancel"), this)) {
    setObjectName(QStringLiteral("emptyTrashDialog"));
    setWindowTitle(QStringLiteral("Empty Trash"));
    setWindowModality(Qt::WindowModal);

    auto* symbol = new QLabel(this);
    // Drawn once, at construction, in the palette's text colour and at the screen's pixel ratio. A
    // later palette or screen change does not redraw it.
    symbol->setPixmap(Symbols::pixmap(QStringLiteral("user-trash"), QSize(kSymbolSize, kSymbolSize),
                                      palette().color(QPalette::WindowText), devicePixelRatioF()));
    symbol->setAlignment(Qt::AlignTop);
    m_question->setFont(ViewFonts::font(15, QFont::Bold));
    m_explanation->setFont(ViewFonts::callout());
    m_explanation->setWordWrap(true);
    // Both labels get the same minimum width, so the wrapped explanation breaks at the line length
    // the question takes.
    m_question->setMinimumWidth(kTextWidth);
    m_explanation->setMinimumWidth(kTextWidth);

    m_empty->setObjectName(QStringLiteral("emptyTrashButton"));
    QPalette destructive = m_empty->palette();
    destructive.setColor(QPalette::ButtonText, kDestructiveRed);
    m_empty->setPalette(destructive);
    // Cancel is the default, so Return cancels. Empty Trash is kept from becoming the default when
    // it gets focus, so only a click or Space on it accepts.
    m_cancel->setDefault(true);
    m_cancel->setAutoDefault(true);
    m_empty->setAutoDefault(false);
    connect(m_empty, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    texts->addWidget(m_question);
    texts->addWidget(m_explanation);
    auto* top = new QHBoxLayout;
    top->setSpacing(16);
    top->addWidget(symbol, 0, Qt::AlignTop);
    top->addLayout(texts, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_empty);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 16);
    layout->setSpacing(18);
    layout->addLayout(top);
    layout->addLayout(buttons);
    // The dialog takes the size its layout asks for and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString EmptyTrashDialog::question() const {
    return m_question->text();
}

QString EmptyTrashDialog::explanation() const {
    return m_explanation->text();
}

} // namespace kelp
