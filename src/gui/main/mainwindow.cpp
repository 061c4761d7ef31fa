#include "mainwindow.h"

#include "editor/markdowneditor.h"
#include "editorpane.h"
#include "notelistview.h"
#include "platform/qtplatformservices.h"
#include "savewarningbanner.h"
#include "sidebarview.h"
#include "store/notestore.h"
#include "windowtheme.h"

#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QSplitter>
#include <QTimer>

#include <algorithm>

namespace kelp {

MainWindow::MainWindow(NoteStore& store, PlatformServices& platform, QWidget* parent)
    : QMainWindow(parent), m_store(store), m_platform(platform) {
    setWindowTitle(QStringLiteral("Kelp"));
    setMinimumSize(900, 560);
    resize(1280, 800);

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setHandleWidth(1);
    m_sidebar = new SidebarView(store, m_splitter);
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
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 0);
    m_splitter->setStretchFactor(2, 1);
    m_splitter->setSizes({230, 330, 720});
    setCentralWidget(SaveWarningBanner::above(store, m_splitter));

    if (auto* services = qobject_cast<QtPlatformServices*>(&platform))
        services->setDialogParent(this);

    // After the columns' own connections, so the list has caught up when the selection moves.
    connect(&store, &NoteStore::sidebarSelectionChanged, this, [this] { m_store.ensureSelectionVisible(); });
    connect(&store, &NoteStore::searchTextChanged, this, [this] { m_store.ensureSelectionVisible(); });
    connect(&store, &NoteStore::themeIDChanged, this, &MainWindow::applyTheme);
    connect(&store, &NoteStore::exportFailed, this, &MainWindow::reportExportFailure);

    // Today's list, its count and the rows' dates all change at midnight.
    m_midnight = new QTimer(this);
    m_midnight->setSingleShot(true);
    connect(m_midnight, &QTimer::timeout, this, [this] {
        m_sidebar->refresh();
        m_noteList->refresh();
        scheduleMidnightRefresh();
    });
    scheduleMidnightRefresh();
    applyTheme();
}

MainWindow::~MainWindow() = default;

void MainWindow::scheduleMidnightRefresh() {
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime midnight(now.date().addDays(1), QTime(0, 0, 1));
    m_midnight->start(int(std::clamp<qint64>(now.msecsTo(midnight), 1000, 24 * 3600 * 1000)));
}

void MainWindow::applyTheme() {
    m_applyingTheme = true;
    setPalette(WindowTheme::palette(Theme::find(m_store.themeID()), QGuiApplication::palette()));
    m_applyingTheme = false;
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // A theme that follows the desktop follows it when it changes.
    if (event->type() == QEvent::ApplicationPaletteChange && !m_applyingTheme)
        applyTheme();
}

MarkdownEditor* MainWindow::focusedEditor() const {
    MarkdownEditor* editor = m_editorPane->editor();
    const QWidget* focus = QApplication::focusWidget();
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
    search->selectAll();
}

QMessageBox* MainWindow::reportExportFailure(const ExportReport& report) {
    auto* alert = new QMessageBox(this);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setAttribute(Qt::WA_WindowPropagation);
    alert->setIcon(QMessageBox::Warning);
    alert->setWindowTitle(QStringLiteral("Export"));
    const qsizetype failed = report.failures.size();
    alert->setText(failed == 1 ? QStringLiteral("A note could not be exported.")
                               : QStringLiteral("%1 notes could not be exported.").arg(failed));
    QStringList details;
    for (const ExportReport::Failure& failure : report.failures)
        details.append(QStringLiteral("%1: %2").arg(QFileInfo(failure.path).fileName(), failure.reason));
    alert->setInformativeText(report.written > 0
                                  ? QStringLiteral("%1 written; the rest are missing from the destination.")
                                        .arg(report.written == 1
                                                 ? QStringLiteral("1 file was")
                                                 : QStringLiteral("%1 files were").arg(report.written))
                                  : QStringLiteral("Nothing was written."));
    alert->setDetailedText(details.join(u'\n'));
    alert->setStandardButtons(QMessageBox::Ok);
    alert->open();
    return alert;
}

} // namespace kelp
