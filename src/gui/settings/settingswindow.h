#pragma once

#include <QWidget>

#include <functional>

class QTabWidget;

namespace kelp {

class GeneralSettings;
class IconSettings;
class NoteStore;
class SyncController;
class SyncSettings;
class ThemeSettings;
class TypographySettings;

// The Settings window: five tabs (General, Typography, Themes, App Icon, Sync) in a window of fixed
// size. Every control acts on the store at once; there is nothing to apply or cancel.
class SettingsWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 660;
    static constexpr int kHeight = 560;

    // `openNotesService` is what "Open Apple Notes" does.
    SettingsWindow(NoteStore& store, SyncController& sync, std::function<void()> openNotesService,
                   QWidget* parent = nullptr);

    QTabWidget* tabs() const { return m_tabs; }
    GeneralSettings* general() const { return m_general; }
    TypographySettings* typography() const { return m_typography; }
    ThemeSettings* themes() const { return m_themes; }
    IconSettings* icons() const { return m_icons; }
    SyncSettings* sync() const { return m_sync; }

    // Shows the window, brings it forward and gives it the keyboard focus.
    void present();

protected:
    void changeEvent(QEvent* event) override;

private:
    void updateTabIcons();

    QTabWidget* m_tabs;
    GeneralSettings* m_general;
    TypographySettings* m_typography;
    ThemeSettings* m_themes;
    IconSettings* m_icons;
    SyncSettings* m_sync;
};

} // namespace kelp
