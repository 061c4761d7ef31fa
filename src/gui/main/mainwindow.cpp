/*
 * Builds the main window around a horizontal splitter of sidebar, note list and editor, placed
 * under the store's save-warning banner, and wires the window-wide behaviour around them. All
 * three columns share the store. The window reacts to the store's selection and search changes by
 * asking it to keep the selected note visible, and to failed exports with an alert. An event
 * filter on the search field and the list, together with the focus methods, moves the keyboard
 * between columns. A single-shot timer rearms itself each midnight to refresh the date-dependent
 * views, and the window's state is written to the preferences on an accepted close.
 */
#include "mainwindow.h"

#include "editor/kelptextview.h"
#include "editor/markdowneditor.h"
#include "editorpane.h"
#include "notelistview.h"
#include "platform/qtplatformservices.h"
#include "savewarningbanner.h"
#include "sidebartree.h"
#include "sidebarview.h"
#include "store/notestore.h"
#include "store/preferencesfile.h"
#include "syncbar.h"
#include "windowstate.h"
#include "windowtheme.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QScreen>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace kelp {

MainWindow::MainWindow(NoteStore& store, SyncController& sync, PlatformServices& platform, QWidget* parent)
    : QMainWindow(parent), m_store(store), m_platform(platform) {
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Kelp"));
    setMinimumSize(kMinimumSize);
    // A window that is not yet on a screen falls back to the design size.
    if (const QScreen* shown = screen())
        resize(firstSize(shown->availableGeometry().size()));
    else
        resize(kDesignSize);

    m_splitter = new QSplitter(Qt::Horizontal, this);
    // Columns cannot be collapsed to nothing. Their minimum widths (190 + 260 + 300 = 750 px, plus
    // two 1 px handles) fit inside the 900 px minimum window width.
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setHandleWidth(1);
    m_sidebar = new SidebarView(store, sync, m_splitter);
    m_noteList = new NoteListView(store, m_splitter);
    m_editorPane = new EditorPane(store, m_splitter);
    m_sidebar->setMinimumWidth(190);
    m_sidebar->setMaximumWidth(320);
    m_noteList->setMinimumWidth(260);
    m_noteList->setMaximumWidth(480);
    m_editorPane->setMinimumWidth(300);
    m_splitter->addWidget(m_sidebar);
    m_splitter->addWidget(m_noteList);
    m_splitter->addWidget(m_editorPane);
    // Only the editor takes extra width when the window grows; the sidebar and list keep theirs.
    // The starting sizes add up to 1280, the design width.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 0);
    m_splitter->setStretchFactor(2, 1);
    m_splitter->setSizes({230, 330, 720});
    setCentralWidget(SaveWarningBanner::above(store, m_splitter));

    // What a screen reader calls each column.
    m_sidebar->tree()->setAccessibleName(tr("Lists and tags"));
    m_noteList->list()->setAccessibleName(tr("Notes"));
    m_noteList->searchField()->setAccessibleName(tr("Search notes"));
    m_editorPane->editor()->textView()->setAccessibleName(tr("Note text"));
    QToolButton* syncButton = m_sidebar->syncBar()->syncButton();
    // The spoken name is the tooltip's text at this moment; a later change of the tooltip is not
    // followed.
    syncButton->setAccessibleName(syncButton->toolTip());
    // Reachable with Tab like every control; a click still leaves the focus where it was.
    syncButton->setFocusPolicy(Qt::TabFocus);

    // Escape and Down in the search field, Return and Tab in the list: the way from search to editor.
    m_noteList->searchField()->installEventFilter(this);
    m_noteList->list()->installEventFilter(this);

    // When the platform services are the Qt implementation, their dialogs are parented to this
    // window.
    if (auto* services = qobject_cast<QtPlatformServices*>(&platform))
        services->setDialogParent(this);

    // After the columns' own connections, so the list has caught up when the selection moves.
    connect(&store, &NoteStore::sidebarSelectionChanged, this, [this] { m_store.ensureSelectionVisible(); });
    connect(&store, &NoteStore::searchTextChanged, this, [this] { m_store.ensureSelectionVisible(); });
    connect(&store, &NoteStore::exportFailed, this, &MainWindow::reportExportFailure);

    // Today's list, its count and the rows' dates all change at midnight.
    m_midnight = new QTimer(this);
    m_midnight->setSingleShot(true);
    connect(m_midnight, &QTimer::timeout, this, [this] {
        m_sidebar->refresh();
        m_noteList->refresh();
        // Single-shot, so each run schedules the next one from the current time rather than
        // repeating a fixed interval.
        scheduleMidnightRefresh();
    });
    scheduleMidnightRefresh();
    WindowTheme::follow(this, store);
}

MainWindow::~MainWindow() = default;

void MainWindow::scheduleMidnightRefresh() {
    const QDateTime now = QDateTime::currentDateTime();
    // One second past midnight, so the refresh runs when the date has surely changed.
    const QDateTime midnight(now.date().addDays(1), QTime(0, 0, 1));
    // The wait is kept between one second and one day, which also keeps it within int. At 22:00:00
    // it is 2 h 0 min 1 s, that is 7,201,000 ms.
    m_midnight->start(int(std::clamp<qint64>(now.msecsTo(midnight), 1000, 24 * 3600 * 1000)));
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // The window took the desktop's new palette (a switch between light and dark, WindowTheme): the
    // editor draws a theme that follows the desktop in it. Other themes keep their own colours.
    // Queued: the window hears of its new palette before its children have it.
    if (event->type() == QEvent::PaletteChange && !Theme::find(m_store.themeID()).isDark)
        QMetaObject::invokeMethod(
            this, [this] { m_editorPane->editor()->textView()->applyEditorStyle(m_store.editorStyle()); },
            Qt::QueuedConnection);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // If the event ends up ignored, the window stays open and neither saves its state nor emits
    // closed.
    QMainWindow::closeEvent(event);
    if (!event->isAccepted())
        return;
    saveState();
    Q_EMIT closed();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QMainWindow::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Any modifier but the keypad's lets the key through untouched, so Shift+Tab, Ctrl+Down and
    // the like keep their usual meaning, while keypad Enter still counts.
    if (key->modifiers() & ~(Qt::KeypadModifier))
        return QMainWindow::eventFilter(watched, event);
    QLineEdit* search = m_noteList->searchField();
    if (watched == search) {
        // Escape clears a non-empty search and is consumed; on an empty field it goes on to its
        // usual handling.
        if (key->key() == Qt::Key_Escape && !search->text().isEmpty()) {
            search->clear();
            return true;
        }
        if (key->key() == Qt::Key_Down) {
            focusList();
            return true;
        }
    } else if (watched == m_noteList->list()) {
        // Tab from the list jumps to the editor instead of the next control in the focus chain.
        // The key is consumed even when focusEditor declines.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Tab) {
            focusEditor();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::focusSidebar() {
    // A hidden sidebar is shown first, since a hidden tree cannot take the focus.
    if (!isSidebarShown())
        toggleSidebar();
    m_sidebar->tree()->setFocus(Qt::ShortcutFocusReason);
}

void MainWindow::focusList() {
    m_noteList->list()->setFocus(Qt::ShortcutFocusReason);
}

void MainWindow::focusEditor() {
    MarkdownEditor* editor = m_editorPane->editor();
    // Nothing happens when the editor is hidden or no note is selected.
    if (editor->isVisible() && m_store.selectedNoteID())
        editor->textView()->setFocus(Qt::ShortcutFocusReason);
}

void MainWindow::toggleSidebar() {
    const bool hide = isSidebarShown();
    // The focus moves to the list before the sidebar hides, so it does not stay behind in a hidden
    // widget.
    if (hide && m_sidebar->isAncestorOf(QApplication::focusWidget()))
        focusList();
    m_sidebar->setVisible(!hide);
}

bool MainWindow::isSidebarShown() const {
    // isHidden rather than isVisible, so the answer holds even while the window itself is not
    // shown.
    return !m_sidebar->isHidden();
}

void MainWindow::saveState() {
    // Stored under WindowState::key, the same entry restoreState reads back.
    m_store.preferences().setValue(WindowState::key, WindowState::capture(*this, m_store));
}

void MainWindow::restoreState() {
    WindowState::apply(m_store.preferences().value(WindowState::key).toObject(), *this, m_store);
}

// On a 1280×800 work area this gives 1240×740. On 1024×600 it gives 984×540, which the minimum
// widens to 984×560, so the minimum size wins over the screen.
QSize MainWindow::firstSize(QSize workArea) {
    // Within the screen's work area, with room for the window's frame: a window taller than a 1280×800
    // screen hides the sync bar below its edge.
    return kDesignSize.boundedTo(workArea - QSize(40, 60)).expandedTo(kMinimumSize);
}

MarkdownEditor* MainWindow::focusedEditor() const {
    MarkdownEditor* editor = m_editorPane->editor();
    const QWidget* focus = QApplication::focusWidget();
    // Null when nothing has focus or the editor is hidden. Otherwise the editor itself, or any
    // widget inside it, counts as focused.
    if (!focus || !editor->isVisible())
        return nullptr;
    return focus == editor || editor->isAncestorOf(focus) ? editor : nullptr;
}

KelpTextView* MainWindow::focusedTextView() const {
    MarkdownEditor* editor = focusedEditor();
    return editor ? editor->textView() : nullptr;
}

void MainWindow::focusSearch() {
    QLineEdit* search = m_noteList->searchField();
    search->setFocus(Qt::ShortcutFocusReason);
    // With its text selected, the next keystroke replaces the previous search.
    search->selectAll();
}

QMessageBox* MainWindow::reportExportFailure(const ExportReport& report) {
    auto* alert = new QMessageBox(this);
    // The alert deletes itself when closed, so the returned pointer is valid only while it is
    // open.
    alert->setAttribute(Qt::WA_DeleteOnClose);
    // Takes the window's font and palette, so it matches the theme.
    alert->setAttribute(Qt::WA_WindowPropagation);
    alert->setIcon(QMessageBox::Warning);
    alert->setWindowTitle(tr("Export"));
    const qsizetype failed = report.failures.size();
    alert->setText(failed == 1 ? tr("A note could not be exported.")
                               : tr("%1 notes could not be exported.").arg(failed));
    QStringList details;
    for (const ExportReport::Failure& failure : report.failures)
        details.append(QStringLiteral("%1: %2").arg(QFileInfo(failure.path).fileName(), failure.reason));
    // With 3 failures and 2 files written, this reads "3 notes could not be exported." and "2
    // files were written; the rest are missing from the destination."; with nothing written, only
    // "Nothing was written."
    alert->setInformativeText(
        report.written > 0
            ? tr("%1 written; the rest are missing from the destination.")
                  .arg(report.written == 1 ? tr("1 file was") : tr("%1 files were").arg(report.written))
            : tr("Nothing was written."));
    alert->setDetailedText(details.join(u'\n'));
    alert->setStandardButtons(QMessageBox::Ok);
    // open() returns at once and shows the box window-modal over this window.
    alert->open();
    return alert;
}

} // namespace kelp
