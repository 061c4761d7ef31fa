#include "kelpapplication.h"

#include "appearance/appiconimage.h"
#include "appmenus.h"
#include "main/mainwindow.h"
#include "platform/qtplatformservices.h"
#include "presentation/notesapplication.h"
#include "settings/settingswindow.h"
#include "shortcutsdialog.h"
#include "sync/applenotes.h"
#include "sync/synccontroller.h"
#include "unsavedquitguard.h"
#include "windowactivation.h"

#include <QApplication>
#include <QFileInfo>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>

#include <cstdio>
#include <cstdlib>

namespace kelp {
namespace {

// The running application, for the exit handler below; null outside start() … destruction.
KelpApplication* running = nullptr;

// Qt ends the process with exit() when the connection to the display breaks (the session is gone):
// no event loop runs any more, so this is the last chance to write what is pending.
void flushAtExit() {
    if (running)
        running->flush();
}

} // namespace

KelpApplication::KelpApplication(NoteStore::Environment environment, QObject* parent)
    : QObject(parent), m_environment(std::move(environment)) {}

KelpApplication::~KelpApplication() {
    flush();
    if (running == this)
        running = nullptr;
    // The windows read the store: they go first.
    m_settingsWindow.reset();
    m_mainWindow.reset();
    // Sync before the store it works on: it stops a runner that is still out.
    m_sync.reset();
    m_store.reset();
}

void KelpApplication::reportFailure(const QString& message) {
    std::fprintf(stderr, "kelp: %s\n", qUtf8Printable(message));
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Kelp"), message, QMessageBox::Ok);
    box.setInformativeText(tr("Kelp has not changed the file and will quit now."));
    box.exec();
}

void KelpApplication::openNotesService() {
    const QString program = AppleNotes::runnerProgram();
    if (!QFileInfo(program).isExecutable())
        return;
    QProcess::startDetached(program, {QStringLiteral("-e"),
                                      QStringLiteral("tell application id \"com.apple.Notes\" to activate")});
}

bool KelpApplication::start() {
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(AppIconImage::defaultIcon());
    m_platform = new QtPlatformServices(this);
    m_environment.platform = m_platform;
    m_store = std::make_unique<NoteStore>(m_environment);
    if (!m_store->hasStorage()) {
        const QString message = m_store->storageError();
        // Nothing may run over a database that could not be opened, not even a sync.
        m_store.reset();
        m_failureReport(message);
        return false;
    }
    // From here on there are notes to save, whenever and however the process ends.
    static const bool exitHandlerRegistered = std::atexit(flushAtExit) == 0;
    Q_UNUSED(exitHandlerRegistered);
    running = this;

    m_sync = std::make_unique<SyncController>(*m_store);
    m_mainWindow = std::make_unique<MainWindow>(*m_store, *m_sync, *m_platform);
    m_platform->setDialogParent(m_mainWindow.get());
    // Only where the notes service has an application of its own is there anything to open.
    std::function<void(const QString&)> showInNotes;
    if (NotesApplication::available())
        showInNotes = [](const QString& id) { AppleNotes::show(id); };
    m_menus = new AppMenus(*m_store,
                           {.focusedEditor = [this] { return m_mainWindow->focusedEditor(); },
                            .focusSearch = [this] { m_mainWindow->focusSearch(); },
                            .openSettings = [this] { openSettings(); },
                            .closeWindow = [this] { m_mainWindow->close(); },
                            .quit = [this] { quit(); },
                            .syncNow = [this] { m_sync->syncNow(true); },
                            .showInNotesService = showInNotes,
                            .focusSidebar = [this] { m_mainWindow->focusSidebar(); },
                            .focusList = [this] { m_mainWindow->focusList(); },
                            .focusEditor = [this] { m_mainWindow->focusEditor(); },
                            .toggleSidebar = [this] { m_mainWindow->toggleSidebar(); },
                            .showShortcuts = [this] { showShortcuts(); },
                            .showAbout = [this] { showAbout(); }},
                           m_mainWindow->menuBar());

    m_quitGuard = new UnsavedQuitGuard(
        *m_store, [this] { activate(); }, this);
    m_quitGuard->setDialogParent(m_mainWindow.get());
    // Closing the main window ends Kelp, the Settings window with it. The quit goes past the guard,
    // which asks first when notes could not be written.
    connect(m_mainWindow.get(), &MainWindow::closed, this, [this] {
        if (m_settingsWindow)
            m_settingsWindow->close();
        m_store->discardBlankNewNote();
        m_store->flush();
        quit();
    });
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        // Quitting with the window open (the Quit item, a signal): its state is kept all the same.
        if (m_mainWindow && m_mainWindow->isVisible())
            m_mainWindow->saveState();
        flush();
    });
    // The session manager asks before the session ends; it may not wait for the quit that follows.
    connect(qApp, &QGuiApplication::commitDataRequest, this, &KelpApplication::flush);

    m_mainWindow->restoreState();
    activate();
    m_store->applyAppIcon();
    return true;
}

void KelpApplication::activate(const QString& activationToken) {
    if (m_mainWindow)
        WindowActivation::bringForward(m_mainWindow.get(), activationToken);
}

void KelpApplication::quit() {
    if (m_quit)
        m_quit();
}

void KelpApplication::showShortcuts() {
    if (!m_mainWindow)
        return;
    auto* dialog = new ShortcutsDialog(m_menus->menus(), m_mainWindow.get());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAttribute(Qt::WA_WindowPropagation);
    dialog->open();
}

void KelpApplication::showAbout() {
    if (!m_mainWindow)
        return;
    auto* about = new QMessageBox(m_mainWindow.get());
    about->setObjectName(QStringLiteral("aboutDialog"));
    about->setAttribute(Qt::WA_DeleteOnClose);
    about->setAttribute(Qt::WA_WindowPropagation);
    about->setWindowTitle(tr("About Kelp"));
    about->setIconPixmap(QApplication::windowIcon().pixmap(96, 96));
    about->setText(tr("<b>Kelp</b> %1").arg(QCoreApplication::applicationVersion()));
    about->setInformativeText(tr("A calm Markdown notes app.\n\nFree software under the MIT licence. "
                                 "Icons from the Tabler icon set, MIT licence."));
    about->setStandardButtons(QMessageBox::Close);
    about->open();
}

void KelpApplication::openSettings() {
    if (!m_store)
        return;
    if (!m_settingsWindow)
        m_settingsWindow = std::make_unique<SettingsWindow>(
            *m_store, *m_sync, NotesApplication::available() ? &KelpApplication::openNotesService : nullptr);
    m_settingsWindow->present();
}

void KelpApplication::flush() {
    if (!m_store)
        return;
    m_store->discardBlankNewNote(); // a new note left blank is not kept past the session
    if (m_quitGuard)
        m_quitGuard->saveOrRecover();
    else
        m_store->flush();
}

} // namespace kelp
