#include "syncengine.h"

#include "store/notesyncaccess.h"
#include "syncapplier.h"
#include "syncplanner.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QPointer>

namespace kelp {

QString unsavedRunMessage() {
    return QCoreApplication::translate("kelp::SyncEngine",
                                       "Kelp can't save what this sync brought in. It will try again.");
}

SyncEngine::SyncEngine(NoteSyncAccess& store, SyncTransport transport, QObject* parent)
    : QObject(parent), m_store(store), m_transport(std::move(transport)) {}

void SyncEngine::call(const QJsonArray& ops, std::function<void(AppleNotes::Reply)> done) {
    m_transport(QJsonDocument(ops).toJson(QJsonDocument::Compact),
                [engine = QPointer<SyncEngine>(this), done = std::move(done)](AppleNotes::Reply reply) {
                    if (engine)
                        done(std::move(reply));
                });
}

bool SyncEngine::commit(const QStringList& changed, std::vector<Note> added, const SyncStateChange& change) {
    if (changed.isEmpty() && added.empty() && change.isEmpty())
        return true;
    return m_store.commitSync(changed, std::move(added), change);
}

void SyncEngine::runSync(Callbacks callbacks) {
    if (!m_store.hasStorage()) {
        // Nothing could be saved: importing, linking or taking the baseline now would be undone or
        // repeated at the next launch.
        QMetaObject::invokeMethod(
            this, [this, callbacks] { callbacks.finished(Outcome::failure(m_store.storageError())); },
            Qt::QueuedConnection);
        return;
    }
    // The queue stays as it is until the service confirms each deletion.
    const QStringList deletes = m_store.syncState().deleteQueue;
    call(SyncPlanner::listingBatch(deletes),
         [this, deletes, callbacks](AppleNotes::Reply reply) { listed(deletes, reply, callbacks); });
}

void SyncEngine::listed(const QStringList& sentDeletes, const AppleNotes::Reply& reply, Callbacks callbacks) {
    const auto* results = std::get_if<AppleNotes::Results>(&reply);
    if (!results) {
        callbacks.finished(Outcome::failure(AppleNotes::failureMessage(reply)));
        return;
    }
    const std::optional<RemoteListing> remote = SyncPlanner::listing(*results);
    if (!remote) {
        callbacks.finished(Outcome::failure(SyncPlanner::listResult(*results).message));
        return;
    }
    Outcome outcome;
    SyncPlanner::QueueOutcome queue =
        SyncPlanner::settleDeletes(sentDeletes, *results, *remote, m_store.syncState());
    outcome.gaveUpDeletes = int(queue.gaveUp.size());
    SyncStateChange change = std::move(queue.change);
    // The first run takes notice of everything already in the service and never imports it.
    if (!m_store.syncState().isBaselineDone()) {
        change.known += remote->order();
        change.baselineDone = true;
    }
    if (!change.isEmpty() && !commit({}, {}, change)) {
        callbacks.finished(Outcome::failure(unsavedRunMessage()));
        return;
    }

    const PlanContext context{*remote, m_store.syncState(), m_ownWrites, m_store.now()};
    WorkBatch batch = SyncPlanner::plan(m_store.notesForSync(), context, m_pushedKeys, &m_hashes);
    for (const QString& id : std::as_const(m_recheck)) {
        // A refused update is looked at once more: the note may be locked now.
        if (remote->position(id) >= 0 &&
            !batch.ops.contains(
                QJsonObject{{QStringLiteral("op"), QStringLiteral("get")}, {QStringLiteral("id"), id}}))
            batch.ops.append(
                QJsonObject{{QStringLiteral("op"), QStringLiteral("get")}, {QStringLiteral("id"), id}});
    }
    m_recheck.clear();
    outcome.heldMissing = batch.heldMissing;
    outcome.moreToFetch = batch.newRemoteCount > SyncPlanner::kMaxFetches ||
                          (batch.heldCreates > 0 && batch.newRemoteCount > 0);
    // The creates about to go out are on disk before they leave.
    if (!commit(batch.changed, {}, batch.stateChange)) {
        callbacks.finished(Outcome::failure(unsavedRunMessage()));
        return;
    }
    if (batch.isEmpty()) {
        callbacks.finished(outcome);
        return;
    }
    if (callbacks.sendingWork)
        callbacks.sendingWork();
    const QJsonArray ops = batch.ops;
    call(ops, [this, batch = std::move(batch), outcome, callbacks](AppleNotes::Reply workReply) {
        worked(batch, outcome, workReply, callbacks);
    });
}

void SyncEngine::worked(const WorkBatch& batch, Outcome outcome, const AppleNotes::Reply& reply,
                        Callbacks callbacks) {
    const auto* results = std::get_if<AppleNotes::Results>(&reply);
    if (!results) {
        // Nothing is known of what the service did: links stay, deletions stay queued, and the creates
        // stay remembered so the next run can recognise them.
        outcome.error = AppleNotes::failureMessage(reply);
        callbacks.finished(outcome);
        return;
    }
    const ApplyContext context{batch.pendingHashes, m_pushedKeys, batch.newFetches, m_store.syncState(),
                               m_store.now()};
    AppliedResults applied = SyncApplier::apply(m_store.notesForSync(), *results, context);
    for (const QString& id : std::as_const(applied.fetched))
        m_ownWrites.remove(id);
    for (auto it = applied.ownWrites.cbegin(); it != applied.ownWrites.cend(); ++it)
        m_ownWrites.insert(it.key(), *it);
    for (const QString& id : std::as_const(applied.failedUpdates))
        m_recheck.insert(id);
    // Creates held back for matching that found no service copy never happened: they go out next run.
    if (batch.heldCreates > 0 && batch.newRemoteCount <= SyncPlanner::kMaxFetches) {
        QSet<QString> settled(applied.stateChange.createsEnded.cbegin(),
                              applied.stateChange.createsEnded.cend());
        for (auto it = m_store.syncState().pendingCreates.cbegin();
             it != m_store.syncState().pendingCreates.cend(); ++it) {
            if (!settled.contains(it.key()) && !batch.stateChange.createsSent.contains(it.key()))
                applied.stateChange.createsEnded.append(it.key());
        }
        outcome.moreToFetch = true;
    }
    outcome.gaveUpDeletes += int(applied.gaveUpDeletes.size());
    if (!commit(applied.changed, std::move(applied.added), applied.stateChange)) {
        outcome.error = unsavedRunMessage();
        callbacks.finished(outcome);
        return;
    }
    m_store.selectFirstIfNone();
    callbacks.finished(outcome);
}

} // namespace kelp
