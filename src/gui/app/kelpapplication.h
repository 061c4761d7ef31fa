#pragma once

#include "store/notestore.h"

#include <QCoreApplication>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace kelp {

class AppMenus;
class MainWindow;
class QtPlatformServices;
class SettingsWindow;
class SyncController;
class UnsavedQuitGuard;

// The application: the one store, the main window with its menu bar, and the Settings window. It
// opens the store, applies the chosen app icon, quits when the main window is closed (as a desktop
// application without a tray icon must, or nothing would be left to bring it back), and writes every
// pending change when the application quits, however it quits: closing the window, the Quit item, a
// signal, the session ending, or the display going away.
class KelpApplication : public QObject {
    Q_OBJECT
public:
    // How a start-up failure is told: by default on standard error and in a message box.
    using FailureReport = std::function<void(const QString& message)>;

    // `environment` places the data and preferences (empty fields: the user's own).
    explicit KelpApplication(NoteStore::Environment environment = {}, QObject* parent = nullptr);
    ~KelpApplication() override;

    void setFailureReport(FailureReport report) { m_failureReport = std::move(report); }
    // How the application is asked to quit; by default QCoreApplication::quit.
    void setQuitHandler(std::function<void()> quit) { m_quit = std::move(quit); }

    // Opens the store and shows the main window. When the notes database cannot be opened, says why
    // and returns false without having written anything; the application should then exit.
    bool start();

    // Shows the main window, brings it forward and gives it the focus; `activationToken` is the
    // token of the launch that asked for it (empty: none).
    void activate(const QString& activationToken = {});
    // Quits through the quit handler.
    void quit();
    void openSettings();
    // Help › Keyboard Shortcuts and Help › About Kelp, over the main window.
    void showShortcuts();
    void showAbout();
    // Writes every pending change now; what cannot be written goes to a recovery file.
    void flush();

    NoteStore* store() const { return m_store.get(); }
    SyncController* sync() const { return m_sync.get(); }
    MainWindow* mainWindow() const { return m_mainWindow.get(); }
    // Nullptr until Settings is first opened.
    SettingsWindow* settingsWindow() const { return m_settingsWindow.get(); }
    AppMenus* menus() const { return m_menus; }
    UnsavedQuitGuard* quitGuard() const { return m_quitGuard; }
    QtPlatformServices* platform() const { return m_platform; }

    static void reportFailure(const QString& message);
    // Brings the notes service's application forward, when it has one; otherwise nothing happens.
    static void openNotesService();

private:
    NoteStore::Environment m_environment;
    FailureReport m_failureReport = &KelpApplication::reportFailure;
    std::function<void()> m_quit = [] { QCoreApplication::quit(); };
    QtPlatformServices* m_platform = nullptr;
    std::unique_ptr<NoteStore> m_store;
    std::unique_ptr<SyncController> m_sync;
    std::unique_ptr<MainWindow> m_mainWindow;
    std::unique_ptr<SettingsWindow> m_settingsWindow;
    AppMenus* m_menus = nullptr;
    UnsavedQuitGuard* m_quitGuard = nullptr;
};

} // namespace kelp
