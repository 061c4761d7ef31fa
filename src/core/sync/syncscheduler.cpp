/*
 * Turns store signals, a repeating timer, application activation and explicit requests into sync
 * runs, one at a time. syncNow refuses to start while m_isSyncing is set and records the request
 * in m_syncAgain instead. finish clears the flag, updates the status and the last-sync time, then
 * asks the store for a single follow-up run when a request waited or the engine has more to fetch.
 * Every status change goes through setStatus, so statusChanged fires only when the status really
 * changes.
 */
#include "syncscheduler.h"

#include "notesbridge.h"
#include "store/notestore.h"
#include "store/platformservices.h"
#include "syncengine.h"

#include <QDir>
#include <QTimer>

#include <algorithm>

namespace kelp {
namespace {

// The bridge as the transport: the script file is checked before every batch, and the exchange files
// go to the system temporary folder.
SyncTransport bridgeTransport(NoteStore& store, QObject* owner) {
    // The bridge is owned by the scheduler's object tree, so it lives as long as the transport
    // lambda that captures it.
    auto* bridge = new NotesBridge(AppleNotes::runnerProgram(), owner);
    return [bridge, &store](const QByteArray& ops, std::function<void(AppleNotes::Reply)> done) {
        bridge->run(ops, AppleNotes::scriptPath(store.dataFolder()), QDir::tempPath(), std::move(done));
    };
}

} // namespace

SyncScheduler::SyncScheduler(NoteStore& store, SyncTransport transport, QObject* parent)
    : QObject(parent), m_store(store) {
    if (!transport)
        transport = bridgeTransport(store, this);
    m_engine = new SyncEngine(store, std::move(transport), this);
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &SyncScheduler::tick);

    connect(&store, &NoteStore::syncDue, this, [this] { syncNow(false); });
    connect(&store, &NoteStore::syncEnabledChanged, this, [this] {
        restartSyncTimer();
        if (m_store.syncEnabled())
            syncNow(false);
    });
    connect(&store, &NoteStore::syncIntervalChanged, this, &SyncScheduler::restartSyncTimer);
    if (PlatformServices* platform = store.platform())
        connect(platform, &PlatformServices::applicationBecameActive, this, [this] { syncNow(false); });

    restartSyncTimer();
    if (store.syncEnabled())
        QTimer::singleShot(kStartUpDelayMs, Qt::PreciseTimer, this,
                           [this] { syncNow(false); }); // never early
}

SyncScheduler::~SyncScheduler() = default;

int SyncScheduler::timerInterval() const {
    return m_timer->isActive() ? m_timer->interval() : 0;
}

void SyncScheduler::setStatus(SyncStatus status) {
    if (m_status == status)
        return;
    m_status = std::move(status);
    Q_EMIT statusChanged();
}

void SyncScheduler::restartSyncTimer() {
    m_timer->stop();
    if (!m_store.syncEnabled()) {
        setStatus(SyncStatus::off());
        return;
    }
    // Only an off status becomes idle here; a syncing, ok or error status survives a settings
    // change.
    if (m_status.kind() == SyncStatus::Kind::off)
        setStatus(SyncStatus::idle());
    // A stored interval below two seconds (or 0) would check the service far too often.
    m_timer->start(int(std::max(m_store.syncInterval(), kMinimumInterval) * 1000.0));
}

void SyncScheduler::tick() {
    PlatformServices* platform = m_store.platform();
    const bool frontmost = !platform || platform->isApplicationActive();
    // Without a platform object Kelp counts as frontmost. In the background, with a 2-second
    // interval, a tick starts a run only once 60 seconds have passed since the last success, about
    // one tick in thirty.
    if (frontmost || !m_lastSync || m_store.clock().now() - *m_lastSync >= kBackgroundInterval)
        syncNow(false);
}

void SyncScheduler::syncNow(bool force) {
    if (!m_store.syncEnabled() && !force)
        return;
    // Any number of requests during a run collapse into one follow-up.
    if (m_isSyncing) {
        m_syncAgain = true;
        return;
    }
    m_isSyncing = true;
    // A quiet background run shows nothing until it has work to send.
    if (force || !m_lastSync)
        setStatus(SyncStatus::syncing());
    m_store.flush();
    m_engine->runSync({
        .sendingWork = [this] { setStatus(SyncStatus::syncing()); },
        .finished = [this](SyncEngine::Outcome outcome) { finish(outcome.error, outcome.moreToFetch); },
    });
}

void SyncScheduler::finish(const std::optional<QString>& error, bool moreToFetch) {
    if (error) {
        setStatus(SyncStatus::error(*error));
    } else {
        // Only a successful run moves the last-sync time; after an error the status text still
        // refers to the previous success.
        m_lastSync = m_store.clock().now();
        Q_EMIT lastSyncChanged();
        setStatus(SyncStatus::ok());
    }
    // Cleared before the follow-up is scheduled so that the later syncNow starts a run instead of
    // being folded into another follow-up.
    m_isSyncing = false;
    if (moreToFetch)
        m_syncAgain = true;
    if (m_syncAgain) {
        m_syncAgain = false;
        m_store.scheduleSyncSoon(kFollowUpDelay);
    }
    Q_EMIT runFinished(error.value_or(QString()));
}

} // namespace kelp
