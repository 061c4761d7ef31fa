#pragma once

#include "storage/syncstate.h"
#include "synchashcache.h"
#include "synctransport.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <optional>

namespace kelp {

class NoteSyncAccess;
struct WorkBatch;

// One sync run at a time over the store's notes: the listing batch (queued deletions, then "list"),
// the work batch planned from it, and the results applied. The decisions are SyncPlanner's and
// SyncApplier's; this class sequences them around the two bridge calls and hands the store what
// changed, together with the sync state, before the run counts as done.
class SyncEngine : public QObject {
    Q_OBJECT
public:
    struct Outcome {
        static Outcome failure(QString message) {
            Outcome outcome;
            outcome.error = std::move(message);
            return outcome;
        }
        // The failure's user-facing description; nothing for a successful run.
        std::optional<QString> error;
        // More new remote notes are waiting than one run fetches, or held creates wait for them.
        bool moreToFetch = false;
        // Linked notes the listing no longer holds, kept because too many went missing at once.
        QStringList heldMissing;
        // Deletions in the service given up after failing too often.
        int gaveUpDeletes = 0;
    };
    struct Callbacks {
        // The run has a work batch to send (the moment a quiet run becomes worth showing).
        std::function<void()> sendingWork;
        std::function<void(Outcome)> finished;
    };

    SyncEngine(NoteSyncAccess& store, SyncTransport transport, QObject* parent = nullptr);

    // Starts a run; `finished` is called once, later, unless the engine is destroyed first.
    void runSync(Callbacks callbacks);

    // For each note whose text was sent, the plain key of the last text sent; lives as long as the store.
    const QHash<QString, QString>& pushedKeys() const { return m_pushedKeys; }

private:
    void call(const QJsonArray& ops, std::function<void(AppleNotes::Reply)> done);
    void listed(const QStringList& sentDeletes, const AppleNotes::Reply& reply, Callbacks callbacks);
    void worked(const WorkBatch& batch, Outcome outcome, const AppleNotes::Reply& reply, Callbacks callbacks);
    // Hands a run's changes to the store; the run fails when they could not be saved.
    bool commit(const QStringList& changed, std::vector<Note> added, const SyncStateChange& change);

    NoteSyncAccess& m_store;
    SyncTransport m_transport;
    QHash<QString, QString> m_pushedKeys;
    // Service identifier to the time the service gave Kelp's own last write of it.
    QHash<QString, double> m_ownWrites;
    // Linked notes whose update was refused: fetched next run to see why (a lock, say).
    QSet<QString> m_recheck;
    SyncHashCache m_hashes;
};

// The run's failure when its changes could not be saved.
QString unsavedRunMessage();

} // namespace kelp
