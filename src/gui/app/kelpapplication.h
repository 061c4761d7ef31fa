#pragma once

#include "store/notestore.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace kelp {

class AppMenus;
class MainWindow;
class QtPlatformServices;
class SettingsWindow;
class UnsavedQuitGuard;

// The application: the one store, the main window with its menu bar, and the Settings window. It
// opens the store, applies the chosen app icon, keeps running when the window is closed (another
// launch brings the window back), and writes every pending change when the application quits, however
// it quits: the Quit item, a signal, the session ending, or the display going away.
class KelpApplication : public QObject {
    Q_OBJECT
public:
    // How a start-up failure is told: by default on standard error and in a message box.
    using FailureReport = std::function<void(const QString& message)>;

    // `environment` places the data and preferences (empty fields: the user's own).
    explicit KelpApplication(NoteStore::Environment environment = {}, QObject* parent = nullptr);
    ~KelpApplication() override;

    void setFailureReport(FailureReport report) { m_failureReport = std::move(report); }

    // Opens the store and shows the main window. When the notes database cannot be opened, says why
    // and returns false without having written anything; the application should then exit.
    bool start();

    // Shows the main window (again, after it was closed), brings it forward and gives it the focus.
    void activate();
    void openSettings();
    // Writes every pending change now; what cannot be written goes to a recovery file.
    void flush();

    NoteStore* store() const { return m_store.get(); }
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
    QtPlatformServices* m_platform = nullptr;
    std::unique_ptr<NoteStore> m_store;
    std::unique_ptr<MainWindow> m_mainWindow;
    std::unique_ptr<SettingsWindow> m_settingsWindow;
    AppMenus* m_menus = nullptr;
    UnsavedQuitGuard* m_quitGuard = nullptr;
};

} // namespace kelp
