#pragma once

#include "model/timestamp.h"
#include "syncstatus.h"
#include "synctransport.h"

#include <QObject>

#include <optional>

class QTimer;

namespace kelp {

class NoteStore;
class SyncEngine;

// When sync runs and what the user sees of it: the repeating timer (at most once a minute while Kelp
// is in the background), the start-up run, a run on every activation, delayed requests after changes
// (the store's debounced timer), forced runs; one run at a time, with a single follow-up for whatever
// was asked meanwhile. Publishes the status and the time of the last successful run.
class SyncScheduler : public QObject {
    Q_OBJECT
public:
    static constexpr int kStartUpDelayMs = 600;
    static constexpr double kMinimumInterval = 2.0;
    static constexpr double kBackgroundInterval = 60.0;
    static constexpr double kFollowUpDelay = 0.2;

    // Sets up the timer and, when sync is on, the start-up run. An empty transport means the bridge.
    SyncScheduler(NoteStore& store, SyncTransport transport, QObject* parent = nullptr);
    ~SyncScheduler() override;

    // A run now: `force` is a person's explicit request (it runs even with sync off and always shows
    // that it is syncing). During a run the request is remembered for one follow-up run.
    void syncNow(bool force);
    // Rebuilds the repeating timer from the sync settings and sets the status for on or off.
    void restartSyncTimer();
    // The repeating timer's action: a run when Kelp is frontmost, else only once a minute.
    void tick();

    const SyncStatus& status() const { return m_status; }
    std::optional<Timestamp> lastSync() const { return m_lastSync; }
    bool isSyncing() const { return m_isSyncing; }
    bool syncAgain() const { return m_syncAgain; }
    // The repeating timer's period in milliseconds, or 0 while it is stopped.
    int timerInterval() const;
    SyncEngine& engine() const { return *m_engine; }

Q_SIGNALS:
    void statusChanged();
    void lastSyncChanged();
    // A run ended (successfully or not); `error` is empty on success.
    void runFinished(const QString& error);

private:
    void setStatus(SyncStatus status);
    void finish(const std::optional<QString>& error, bool moreToFetch);

    NoteStore& m_store;
    SyncEngine* m_engine = nullptr;
    QTimer* m_timer = nullptr;
    SyncStatus m_status;
    std::optional<Timestamp> m_lastSync;
    bool m_isSyncing = false;
    bool m_syncAgain = false;
};

} // namespace kelp
