/*
 * One QLabel child per top-level window serves as that window's toast. show finds it by object
 * name or creates it, sets the text, places it, raises it and restarts a single-shot timer that
 * hides it after 2.6 s. A newer message therefore replaces the text and restarts the time. The
 * label filters its window's events and re-places itself on resize while visible. exportedText
 * builds the export confirmation with the home folder shortened to "~".
 */
#include "noticetoast.h"

#include <QApplication>
#include <QDir>
#include <QEvent>

#include <algorithm>

namespace kelp {
namespace {
constexpr int kShownMs = 2600;
constexpr int kBottomMargin = 24;
} // namespace

// The constructor is private, so toasts come only from show. Mouse transparency lets clicks reach
// the window underneath.
NoticeToast::NoticeToast(QWidget* window) : QLabel(window) {
    setObjectName(QStringLiteral("noticeToast"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setAlignment(Qt::AlignCenter);
    setMargin(0);
    // Light text on a dark, slightly see-through plate reads over every theme.
    setStyleSheet(QStringLiteral("QLabel#noticeToast { background: rgba(40, 40, 40, 225); color: white; "
                                 "border-radius: 8px; padding: 8px 16px; }"));
    m_hide.setSingleShot(true);
    m_hide.setInterval(kShownMs);
    connect(&m_hide, &QTimer::timeout, this, &QWidget::hide);
    // Watching the window lets eventFilter re-centre the toast when the window is resized.
    window->installEventFilter(this);
}

NoticeToast* NoticeToast::of(QWidget* window) {
    // The lookup depends on the object name set in the constructor and on the toast being a direct
    // child.
    return window ? window->findChild<NoticeToast*>(QStringLiteral("noticeToast"), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

NoticeToast* NoticeToast::show(QWidget* window, const QString& text) {
    // The active window wins over the argument, which is used only when no window is active.
    if (QWidget* active = QApplication::activeWindow())
        window = active;
    if (!window)
        return nullptr;
    // window() climbs to the top-level widget, so the toast spans the whole window and not an
    // inner widget.
    window = window->window();
    NoticeToast* toast = of(window);
    if (!toast)
        toast = new NoticeToast(window);
    toast->setText(text);
    toast->place();
    // The qualified call is needed because the static show(QWidget*, QString) hides the inherited
    // show().
    toast->QLabel::show();
    toast->raise();
    toast->m_hide.start();
    return toast;
}

QString NoticeToast::exportedText(int count, const QString& folder) {
    QString shown = QDir::toNativeSeparators(QDir::cleanPath(folder));
    const QString home = QDir::toNativeSeparators(QDir::homePath());
    // Comparing with a trailing separator keeps /home/u2 from matching a home of /home/u, while
    // /home/u/Notes becomes ~/Notes.
    if (shown == home || shown.startsWith(home + QDir::separator()))
        shown = u'~' + shown.mid(home.size());
    if (count == 1)
        return tr("Exported 1 note to %1").arg(shown);
    return tr("Exported %1 notes to %2").arg(count).arg(shown);
}

void NoticeToast::place() {
    QWidget* window = parentWidget();
    // The maximum is the window width less 24 px on each side, and never below 120 px.
    const int maxWidth = std::max(120, window->width() - 48);
    setMaximumWidth(maxWidth);
    // Wrapping starts only when the one-line text plus 32 px of stylesheet padding is wider than
    // the maximum.
    setWordWrap(fontMetrics().horizontalAdvance(text()) + 32 > maxWidth);
    adjustSize();
    // Centred horizontally, 24 px above the window's bottom.
    move((window->width() - width()) / 2, window->height() - height() - kBottomMargin);
}

bool NoticeToast::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        place();
    return QLabel::eventFilter(watched, event);
}

} // namespace kelp
