#include "syncengine.h"

#include "store/notestore.h"
#include "store/preferences.h"
#include "store/preferencesfile.h"
#include "syncapplier.h"
#include "syncplanner.h"

#include <QJsonDocument>
#include <QPointer>

namespace kelp {

SyncEngine::SyncEngine(NoteStore& store, SyncTransport transport, QObject* parent)
    : QObject(parent), m_store(store), m_transport(std::move(transport)) {}

void SyncEngine::call(const QJsonArray& ops, std::function<void(AppleNotes::Reply)> done) {
    m_transport(QJsonDocument(ops).toJson(QJsonDocument::Compact),
                [engine = QPointer<SyncEngine>(this), done = std::move(done)](AppleNotes::Reply reply) {
                    if (engine)
                        done(std::move(reply));
                });
}

void SyncEngine::runSync(Callbacks callbacks) {
    if (!m_store.hasStorage()) {
        // Nothing could be saved: importing, linking or taking the baseline now would be undone or
        // repeated at the next launch.
        QMetaObject::invokeMethod(
            this,
            [this, callbacks] {
                callbacks.finished({m_store.storageError(), false});
            },
            Qt::QueuedConnection);
        return;
    }
    // Taken whole before anything can fail; a run that does not get them out puts them back.
    const QStringList taken = m_store.takeAppleDeletes();
    call(SyncPlanner::listingBatch(taken),
         [this, taken, callbacks](AppleNotes::Reply reply) { listed(taken, reply, callbacks); });
}

void SyncEngine::listed(const QStringList& takenDeletes, const AppleNotes::Reply& reply,
                        Callbacks callbacks) {
    const auto* results = std::get_if<AppleNotes::Results>(&reply);
    if (!results) {
        m_store.queueAppleDeletes(takenDeletes, true);
        callbacks.finished({AppleNotes::failureMessage(reply), false});
        return;
    }
    // A deletion with no answer never ran (the script stopped early); one that failed inside the script
    // is left alone: its note stays in the service, known, and is not imported again.
    QSet<QString> answered;
    for (const QJsonObject& result : *results) {
        if (result.value(QStringLiteral("op")).toString() == QStringLiteral("delete"))
            answered.insert(result.value(QStringLiteral("id")).toString());
    }
    QStringList unanswered;
    for (const QString& id : takenDeletes) {
        if (!answered.contains(id))
            unanswered.append(id);
    }
    m_store.queueAppleDeletes(unanswered, true);

    const std::optional<RemoteListing> remote = SyncPlanner::listing(*results);
    if (!remote) {
        callbacks.finished({SyncPlanner::listResult(*results).message, false});
        return;
    }
    // The first run takes notice of everything already in the service and never imports it.
    PreferencesFile& preferences = m_store.preferences();
    const QString baselineKey = Preferences::Key::appleNotesBaselineDone.toString();
    if (!preferences.boolValue(baselineKey).value_or(false)) {
        m_store.addKnownAppleIDs(remote->order());
        preferences.setValue(baselineKey, true);
    }

    WorkBatch batch = SyncPlanner::plan(m_store.notesForSync(), *remote, m_store.knownAppleIDs(),
                                        m_pushedKeys, m_store.clock().now(), &m_hashes);
    m_store.commitSyncChanges(batch.changed, {});
    if (batch.isEmpty()) {
        callbacks.finished({std::nullopt, false});
        return;
    }
    if (callbacks.sendingWork)
        callbacks.sendingWork();
    const QJsonArray ops = batch.ops;
    call(ops, [this, batch = std::move(batch), callbacks](AppleNotes::Reply workReply) {
        worked(batch, workReply, callbacks);
    });
}

void SyncEngine::worked(const WorkBatch& batch, const AppleNotes::Reply& reply, Callbacks callbacks) {
    const auto* results = std::get_if<AppleNotes::Results>(&reply);
    if (!results) {
        // The notes trashed in Kelp are already unlinked; their deletions go out with the next run.
        m_store.queueAppleDeletes(batch.remoteDeletes, false);
        callbacks.finished({AppleNotes::failureMessage(reply), false});
        return;
    }
    AppliedResults applied = SyncApplier::apply(m_store.notesForSync(), *results, batch.pendingHashes,
                                                m_pushedKeys, m_store.clock().now());
    m_store.addKnownAppleIDs(applied.known);
    m_store.commitSyncChanges(applied.changed, std::move(applied.added));
    if (!m_store.selectedNoteID()) {
        const std::vector<qsizetype> visible = m_store.visibleIndexes();
        if (!visible.empty())
            m_store.setSelectedNoteID(m_store.notes()[std::size_t(visible.front())].id);
    }
    callbacks.finished({std::nullopt, batch.newRemoteCount > SyncPlanner::kMaxFetches});
}

} // namespace kelp
