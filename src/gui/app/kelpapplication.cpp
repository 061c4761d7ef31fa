#include "kelpapplication.h"

#include "appearance/appiconimage.h"
#include "appmenus.h"
#include "main/mainwindow.h"
#include "platform/qtplatformservices.h"
#include "settings/settingswindow.h"
#include "sync/applenotes.h"
#include "unsavedquitguard.h"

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
    m_store.reset();
}

void KelpApplication::reportFailure(const QString& message) {
    std::fprintf(stderr, "kelp: %s\n", qUtf8Printable(message));
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Kelp"), message, QMessageBox::Ok);
    box.setInformativeText(QStringLiteral("Kelp has not changed the file and will quit now."));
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

    m_mainWindow = std::make_unique<MainWindow>(*m_store, *m_platform);
    m_platform->setDialogParent(m_mainWindow.get());
    m_menus = new AppMenus(*m_store,
                           {.focusedEditor = [this] { return m_mainWindow->focusedEditor(); },
                            .focusSearch = [this] { m_mainWindow->focusSearch(); },
                            .openSettings = [this] { openSettings(); },
                            .closeWindow = [this] { m_mainWindow->close(); },
                            .quit = [] { QCoreApplication::quit(); },
                            .showInNotesService = [](const QString& id) { AppleNotes::show(id); }},
                           m_mainWindow->menuBar());

    m_quitGuard = new UnsavedQuitGuard(
        *m_store, [this] { activate(); }, this);
    m_quitGuard->setDialogParent(m_mainWindow.get());
    connect(qApp, &QCoreApplication::aboutToQuit, this, &KelpApplication::flush);
    // The session manager asks before the session ends; it may not wait for the quit that follows.
    connect(qApp, &QGuiApplication::commitDataRequest, this, &KelpApplication::flush);

    activate();
    m_store->applyAppIcon();
    return true;
}

void KelpApplication::activate() {
    if (!m_mainWindow)
        return;
    m_mainWindow->show();
    m_mainWindow->setWindowState(m_mainWindow->windowState() & ~Qt::WindowMinimized);
    m_mainWindow->raise();
    m_mainWindow->activateWindow();
}

void KelpApplication::openSettings() {
    if (!m_store)
        return;
    if (!m_settingsWindow)
        m_settingsWindow = std::make_unique<SettingsWindow>(*m_store, &KelpApplication::openNotesService);
    m_settingsWindow->present();
}

void KelpApplication::flush() {
    if (m_quitGuard)
        m_quitGuard->saveOrRecover();
    else if (m_store)
        m_store->flush();
}

} // namespace kelp
