#pragma once

#include "settingsform.h"

#include <QList>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;

namespace kelp {

class NoteStore;
class SyncController;
class ToggleSwitch;

// The Sync pane: sync on or off, how often to check the notes service, the last sync and the last
// run's error, "Sync Now", opening the notes service, and a paragraph on how sync works. When the
// service stopped listing many notes at once, it offers the two ways to settle them.
class SyncSettings : public SettingsForm {
    Q_OBJECT
public:
    // `openNotesService` brings the notes service's own application forward, when there is one.
    SyncSettings(NoteStore& store, SyncController& sync, std::function<void()> openNotesService,
                 QWidget* parent = nullptr);

    // The interval choices: label and seconds.
    struct Interval {
        QString label;
        double seconds;
    };
    static const QList<Interval>& intervals();
    // "Never", or the date and time of the last successful run.
    static QString lastSyncText(std::optional<double> lastSync);

    ToggleSwitch* syncSwitch() const { return m_sync; }
    QComboBox* intervalPicker() const { return m_interval; }
    QLabel* lastSyncLabel() const { return m_lastSync; }
    QLabel* errorLabel() const { return m_error; }
    QPushButton* syncNowButton() const { return m_syncNow; }
    QPushButton* openServiceButton() const { return m_openService; }
    QPushButton* trashMissingButton() const { return m_trashMissing; }
    QPushButton* resendMissingButton() const { return m_resendMissing; }

private:
    void refresh();

    NoteStore& m_store;
    SyncController& m_syncController;
    std::function<void()> m_openNotesService;
    ToggleSwitch* m_sync = nullptr;
    QComboBox* m_interval = nullptr;
    QLabel* m_lastSync = nullptr;
    QLabel* m_error = nullptr;
    QPushButton* m_syncNow = nullptr;
    QPushButton* m_openService = nullptr;
    QWidget* m_missingActions = nullptr;
    QPushButton* m_trashMissing = nullptr;
    QPushButton* m_resendMissing = nullptr;
};

} // namespace kelp
