#include "synccontroller.h"

#include "notesbridge.h"
#include "store/notestore.h"
#include "store/platformservices.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace kelp {
namespace {

// The bridge as the transport: the script file is checked before every batch, and the exchange files
// go to a folder only this user can enter.
SyncTransport bridgeTransport(NoteStore& store, QObject* owner) {
    auto* bridge = new NotesBridge(AppleNotes::runnerProgram(), owner);
    return [bridge, &store](const QByteArray& ops, std::function<void(AppleNotes::Reply)> done) {
        bridge->run(ops, AppleNotes::scriptPath(store.dataFolder()), AppleNotes::exchangeFolder(),
                    std::move(done));
    };
}

} // namespace

SyncController::SyncController(NoteStore& store, SyncTransport transport, QObject* parent)
    : QObject(parent), m_store(store) {
    if (!transport)
        transport = bridgeTransport(store, this);
    m_engine = new SyncEngine(store, std::move(transport), this);
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &SyncController::tick);

    connect(&store, &NoteStore::syncDue, this, [this] { syncNow(false); });
    connect(&store, &NoteStore::syncEnabledChanged, this, [this] {
        restartSyncTimer();
        if (m_store.syncEnabled())
            syncNow(false);
    });
    connect(&store, &NoteStore::syncIntervalChanged, this, &SyncController::restartSyncTimer);
    if (PlatformServices* platform = store.platform())
        connect(platform, &PlatformServices::applicationBecameActive, this, [this] { syncNow(false); });

    restartSyncTimer();
    if (store.syncEnabled())
        QTimer::singleShot(kStartUpDelayMs, Qt::PreciseTimer, this,
                           [this] { syncNow(false); }); // never early
}

// A runner still out is stopped with the bridge, one of this object's children; an answer that comes
// after that goes nowhere.
SyncController::~SyncController() = default;

int SyncController::timerInterval() const {
    return m_timer->isActive() ? m_timer->interval() : 0;
}

double SyncController::effectiveInterval(double stored) {
    // Below two seconds the service would be asked far too often; a value past what the pane offers
    // (or not a number at all) would overflow the timer and stop periodic sync without a word.
    if (std::isnan(stored))
        return kMinimumInterval;
    return std::clamp(stored, kMinimumInterval, kMaximumInterval);
}

QString SyncController::missingMessage(qsizetype count) {
    return count == 1
               ? QCoreApplication::translate("kelp::SyncController",
                                             "The notes service no longer lists 1 note. Kelp has kept it: "
                                             "choose what to do in Settings › Sync.")
               : QCoreApplication::translate("kelp::SyncController",
                                             "The notes service no longer lists %1 notes. Kelp has kept "
                                             "them: choose what to do in Settings › Sync.")
                     .arg(count);
}

QString SyncController::gaveUpMessage(int count) {
    return count == 1
               ? QCoreApplication::translate("kelp::SyncController",
                                             "Kelp could not delete 1 note from the notes service after "
                                             "several tries. It is still there.")
               : QCoreApplication::translate("kelp::SyncController",
                                             "Kelp could not delete %1 notes from the notes service after "
                                             "several tries. They are still there.")
                     .arg(count);
}

void SyncController::setStatus(SyncStatus status) {
    if (m_status == status)
        return;
    m_status = std::move(status);
    Q_EMIT statusChanged();
}

void SyncController::restartSyncTimer() {
    m_timer->stop();
    if (!m_store.syncEnabled()) {
        setStatus(SyncStatus::off());
        return;
    }
    if (m_status.kind() == SyncStatus::Kind::off)
        setStatus(SyncStatus::idle());
    m_timer->start(int(effectiveInterval(m_store.syncInterval()) * 1000.0));
}

void SyncController::tick() {
    PlatformServices* platform = m_store.platform();
    const bool frontmost = !platform || platform->isApplicationActive();
    if (frontmost || !m_lastSync || m_store.clock().now() - *m_lastSync >= kBackgroundInterval)
        syncNow(false);
}

void SyncController::syncNow(bool force) {
    if (!m_store.syncEnabled() && !force)
        return;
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
        .finished = [this](SyncEngine::Outcome outcome) { finish(outcome); },
    });
}

void SyncController::finish(const SyncEngine::Outcome& outcome) {
    // A run that failed before it read the listing says nothing new about missing notes.
    if (!outcome.error || !outcome.heldMissing.isEmpty() || m_missing.isEmpty()) {
        if (m_missing != outcome.heldMissing) {
            m_missing = outcome.heldMissing;
            Q_EMIT missingNotesChanged();
        }
    }
    std::optional<QString> problem = outcome.error;
    if (!problem && !m_missing.isEmpty())
        problem = missingMessage(m_missing.size());
    if (!problem && outcome.gaveUpDeletes > 0)
        problem = gaveUpMessage(outcome.gaveUpDeletes);
    if (problem) {
        setStatus(SyncStatus::error(*problem));
    } else {
        m_lastSync = m_store.clock().now();
        Q_EMIT lastSyncChanged();
        setStatus(SyncStatus::ok());
    }
    m_isSyncing = false;
    if (outcome.moreToFetch)
        m_syncAgain = true;
    if (m_syncAgain) {
        m_syncAgain = false;
        m_store.scheduleSyncSoon(kFollowUpDelay);
    }
    Q_EMIT runFinished(problem.value_or(QString()));
}

void SyncController::trashMissingNotes() {
    settleMissing(true);
}

void SyncController::resendMissingNotes() {
    settleMissing(false);
}

void SyncController::settleMissing(bool trash) {
    if (m_missing.isEmpty() || m_isSyncing)
        return;
    const QSet<QString> chosen(m_missing.cbegin(), m_missing.cend());
    const Timestamp now = m_store.clock().now();
    QStringList changed;
    for (Note& note : m_store.notesForSync()) {
        if (!chosen.contains(note.id) || !note.appleID)
            continue;
        // Unlinked either way: the service's identifier stays known, so should the note come back
        // there it is not imported as a second copy.
        note.appleID.reset();
        note.syncHash.reset();
        note.appleModified = 0;
        if (trash && !note.trashed) {
            note.trashed = true;
            note.trashedDate = now;
        }
        changed.append(note.id);
    }
    m_store.commitSync(changed, {}, {});
    m_missing.clear();
    Q_EMIT missingNotesChanged();
    if (m_status.kind() == SyncStatus::Kind::error)
        setStatus(SyncStatus::idle());
    m_store.ensureSelectionVisible();
    syncNow(true);
}

} // namespace kelp
