/*
 * A find bar that hides itself when built and stays hidden until open is called. Text typed in the
 * field is passed on as queryChanged; the arrow buttons, Return and Shift+Return emit
 * nextRequested with a direction; Escape or Done hide the bar and emit closed. setMatchCount only
 * formats the numbers it is given; the search itself belongs to whatever listens to queryChanged.
 */
#include "findbar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace kelp {

FindBar::FindBar(QWidget* parent)
    : QWidget(parent), m_field(new QLineEdit(this)), m_count(new QLabel(this)),
      m_previous(new QToolButton(this)), m_next(new QToolButton(this)), m_done(new QToolButton(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 6, 10, 6);
    layout->setSpacing(6);
    m_field->setPlaceholderText(tr("Find"));
    m_field->setClearButtonEnabled(true);
    // The filter lets eventFilter see Return, Enter and Escape typed in the field before the field
    // handles them itself.
    m_field->installEventFilter(this);
    m_previous->setText(QStringLiteral("\u2039"));
    m_previous->setToolTip(tr("Previous match"));
    m_next->setText(QStringLiteral("\u203A"));
    m_next->setToolTip(tr("Next match"));
    m_done->setText(tr("Done"));
    // A fixed minimum keeps the buttons from shifting as the label changes between empty, "No
    // matches" and "3 of 12".
    m_count->setMinimumWidth(80);
    // Stretch 1 gives the field all the width the count and buttons do not need.
    layout->addWidget(m_field, 1);
    layout->addWidget(m_count);
    layout->addWidget(m_previous);
    layout->addWidget(m_next);
    layout->addWidget(m_done);
    connect(m_field, &QLineEdit::textChanged, this, &FindBar::queryChanged);
    connect(m_previous, &QToolButton::clicked, this, [this] { Q_EMIT nextRequested(false); });
    connect(m_next, &QToolButton::clicked, this, [this] { Q_EMIT nextRequested(true); });
    connect(m_done, &QToolButton::clicked, this, &FindBar::close);
    hide();
}

QString FindBar::query() const {
    return m_field->text();
}

void FindBar::open(const QString& query) {
    // An empty argument keeps the last query, so reopening the bar searches for the same text
    // again.
    if (!query.isEmpty())
        m_field->setText(query);
    show();
    m_field->setFocus(Qt::ShortcutFocusReason);
    m_field->selectAll();
    // Emitted even when the text is unchanged, so every open makes listeners search again.
    Q_EMIT queryChanged(m_field->text());
}

void FindBar::setMatchCount(int current, int total) {
    // The query wins over the numbers: (0, 0) with an empty field shows nothing, (0, 0) with text
    // shows "No matches", (3, 12) shows "3 of 12".
    if (m_field->text().isEmpty())
        m_count->clear();
    else if (total == 0)
        m_count->setText(tr("No matches"));
    else
        m_count->setText(tr("%1 of %2").arg(current).arg(total));
}

QString FindBar::matchCountText() const {
    return m_count->text();
}

void FindBar::close() {
    hide();
    Q_EMIT closed();
}

void FindBar::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool FindBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            close();
            // Consumed, so the field does not act on the key as well.
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Any modifiers without Shift go forward; Shift asks for the previous match.
            Q_EMIT nextRequested(!(key->modifiers() & Qt::ShiftModifier));
            return true;
        }
    }
    // Every other event, and every event for other objects, goes through unchanged.
    return QWidget::eventFilter(watched, event);
}

} // namespace kelp
