#pragma once

#include "synchashcache.h"
#include "synctransport.h"

#include <QHash>
#include <QObject>

#include <optional>

namespace kelp {

class NoteStore;
struct WorkBatch;

// One sync run at a time over the store's notes: the listing batch (queued deletions, then "list"),
// the work batch planned from it, and the results applied. The decisions are SyncPlanner's and
// SyncApplier's; this class sequences them around the two bridge calls and hands the store what changed.
class SyncEngine : public QObject {
    Q_OBJECT
public:
    struct Outcome {
        // The failure's user-facing description; nothing for a successful run.
        std::optional<QString> error;
        // More new remote notes are waiting than one run fetches.
        bool moreToFetch = false;
    };
    struct Callbacks {
        // The run has a work batch to send (the moment a quiet run becomes worth showing).
        std::function<void()> sendingWork;
        std::function<void(Outcome)> finished;
    };

    SyncEngine(NoteStore& store, SyncTransport transport, QObject* parent = nullptr);

    // Starts a run; `finished` is called once, later, unless the engine is destroyed first.
    void runSync(Callbacks callbacks);

    // For each note whose text was sent, the plain key of the last text sent; lives as long as the store.
    const QHash<QString, QString>& pushedKeys() const { return m_pushedKeys; }

private:
    void call(const QJsonArray& ops, std::function<void(AppleNotes::Reply)> done);
    void listed(const QStringList& takenDeletes, const AppleNotes::Reply& reply, Callbacks callbacks);
    void worked(const WorkBatch& batch, const AppleNotes::Reply& reply, Callbacks callbacks);

    NoteStore& m_store;
    SyncTransport m_transport;
    QHash<QString, QString> m_pushedKeys;
    SyncHashCache m_hashes;
};

} // namespace kelp
