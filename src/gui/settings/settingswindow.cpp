/*
 * Builds the top-level settings window: a document-mode tab widget holding five panes, all created
 * here around the same store. Tab icons are rendered from the palette and rebuilt on every palette
 * change, so they follow light and dark colours.
 */
#include "settingswindow.h"

#include "main/windowtheme.h"

#include "generalsettings.h"
#include "icons/symbols.h"
#include "iconsettings.h"
#include "syncsettings.h"
#include "themesettings.h"
#include "typographysettings.h"

#include <QEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kelp {
namespace {

// The symbol of each tab, in tab order.
const QStringList& tabSymbols() {
    // Its order must match the addTab calls; updateTabIcons reads index i for each of the tab
    // widget's tabs, so each added tab needs a symbol here.
    static const QStringList symbols{
        QStringLiteral("preferences-system"),
        QStringLiteral("preferences-desktop-font"),
        QStringLiteral("preferences-desktop-theme"),
        QStringLiteral("preferences-desktop-icons"),
        QStringLiteral("view-refresh"),
    };
    return symbols;
}

} // namespace

// The panes are created without a parent; addTab reparents them into the tab widget, which this
// window owns.
SettingsWindow::SettingsWindow(NoteStore& store, SyncController& sync, std::function<void()> openNotesService,
                               QWidget* parent)
    : QWidget(parent, Qt::Window), m_tabs(new QTabWidget(this)), m_general(new GeneralSettings(store)),
      m_typography(new TypographySettings(store)), m_themes(new ThemeSettings(store)),
      m_icons(new IconSettings(store)), m_sync(new SyncSettings(store, sync, std::move(openNotesService))) {
    setObjectName(QStringLiteral("settingsWindow"));
    setWindowTitle(tr("Settings"));
    setFixedSize(kWidth, kHeight);
    WindowTheme::follow(this, store);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(m_tabs);
    m_tabs->setDocumentMode(true);
    m_tabs->addTab(m_general, tr("General"));
    m_tabs->addTab(m_typography, tr("Typography"));
    m_tabs->addTab(m_themes, tr("Themes"));
    m_tabs->addTab(m_icons, tr("App Icon"));
    m_tabs->addTab(m_sync, tr("Sync"));
    updateTabIcons();

    // The keys that close a window of this kind elsewhere on the desktop.
    for (const QKeySequence& keys : {QKeySequence(QKeySequence::Close), QKeySequence(Qt::Key_Escape)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this, &QWidget::close);
}

void SettingsWindow::present() {
    show();
    // Clears only the minimized bit, keeping a maximized or full-screen state, so a minimized
    // window comes back before it is raised and focused.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
}

void SettingsWindow::changeEvent(QEvent* event) {
    // The icons are rendered from the palette, so a palette change (a switch between light and
    // dark) needs them rebuilt.
    if (event->type() == QEvent::PaletteChange)
        updateTabIcons();
    QWidget::changeEvent(event);
}

void SettingsWindow::updateTabIcons() {
    for (int i = 0; i < m_tabs->count(); ++i)
        m_tabs->setTabIcon(i, Symbols::icon(tabSymbols()[i], palette()));
}

} // namespace kelp
