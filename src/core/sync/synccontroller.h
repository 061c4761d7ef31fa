#pragma once

#include "model/timestamp.h"
#include "syncengine.h"
#include "syncstatus.h"
#include "synctransport.h"

#include <QObject>
#include <QStringList>

#include <optional>

class QTimer;

namespace kelp {

class NoteStore;

// Owns sync: when it runs and what the user sees of it. The repeating timer (at most once a minute
// while Kelp is in the background), the start-up run, a run on every activation, delayed requests after
// changes (the store's debounced timer), forced runs; one run at a time, with a single follow-up for
// whatever was asked meanwhile. Publishes the status and the time of the last successful run, and
// holds the decision a person has to take when the service stops listing many notes at once.
class SyncController : public QObject {
    Q_OBJECT
public:
    static constexpr int kStartUpDelayMs = 600;
    static constexpr double kMinimumInterval = 2.0;
    static constexpr double kMaximumInterval = 60.0;
    static constexpr double kBackgroundInterval = 60.0;
    static constexpr double kFollowUpDelay = 0.2;

    // Sets up the timer and, when sync is on, the start-up run. An empty transport means the bridge.
    SyncController(NoteStore& store, SyncTransport transport = {}, QObject* parent = nullptr);
    ~SyncController() override;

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

    // Linked notes the service stopped listing, many at once, as of the last run: kept linked until a
    // person decides. Empty when there is nothing to decide.
    const QStringList& missingNotes() const { return m_missing; }
    // Moves those notes to the Trash (unlinked), as if the service had deleted them.
    void trashMissingNotes();
    // Keeps those notes and sends them to the service again as new notes.
    void resendMissingNotes();

    // The interval the timer uses for a stored one: within what the Sync pane offers.
    static double effectiveInterval(double stored);
    // The status text for notes the service no longer lists.
    static QString missingMessage(qsizetype count);
    // The status text for deletions given up.
    static QString gaveUpMessage(int count);

Q_SIGNALS:
    void statusChanged();
    void lastSyncChanged();
    void missingNotesChanged();
    // A run ended (successfully or not); `error` is empty on success.
    void runFinished(const QString& error);

private:
    void setStatus(SyncStatus status);
    void finish(const SyncEngine::Outcome& outcome);
    void settleMissing(bool trash);

    NoteStore& m_store;
    SyncEngine* m_engine = nullptr;
    QTimer* m_timer = nullptr;
    SyncStatus m_status;
    std::optional<Timestamp> m_lastSync;
    QStringList m_missing;
    bool m_isSyncing = false;
    bool m_syncAgain = false;
};

} // namespace kelp
