#pragma once

#include "applenotes.h"
#include "model/note.h"
#include "storage/syncstate.h"
#include "synchashcache.h"

#include <QHash>
#include <QJsonArray>
#include <QSet>
#include <QStringList>

#include <optional>
#include <vector>

namespace kelp {

// The notes service's listing: identifier to modification time (ms), with the identifiers in the
// order first listed so that which new notes are fetched first does not depend on hashing.
class RemoteListing {
public:
    void reserve(qsizetype size);
    // A repeated identifier keeps its first place and its last time.
    void add(const QString& id, double time);
    // The identifier's position in order(), or -1 when it is not listed.
    qsizetype position(const QString& id) const { return m_positions.value(id, 0) - 1; }
    std::optional<double> time(const QString& id) const;
    double timeAt(qsizetype position) const { return m_times[position]; }
    const QStringList& order() const { return m_order; }

private:
    QHash<QString, qsizetype> m_positions; // position + 1
    QStringList m_order;
    QList<double> m_times;
};

// The second batch of a run and what building it decided.
struct WorkBatch {
    QJsonArray ops;
    // Note id to the sync hash of the text sent in its "create" or "update".
    QHash<QString, QString> pendingHashes;
    // Notes unlinked or moved to the trash while planning; they need saving.
    QStringList changed;
    // The creates going out, remembered before the batch leaves so that a lost answer cannot make
    // them twice.
    SyncStateChange stateChange;
    // Service identifiers of the new notes fetched by this batch (only these may be imported).
    QSet<QString> newFetches;
    // Every new remote identifier, fetched now or left for a later run.
    qsizetype newRemoteCount = 0;
    // Linked notes the listing no longer holds, kept linked because too many went missing at once.
    QStringList heldMissing;
    // Notes whose create is held back until the new service notes have been matched against it.
    qsizetype heldCreates = 0;

    bool isEmpty() const { return ops.isEmpty(); }
};

// What a plan is made from besides the notes.
struct PlanContext {
    const RemoteListing& remote;
    const SyncState& state;
    // Service identifier to the modification time the service gave Kelp's own last write of it.
    const QHash<QString, double>& ownWrites;
    Timestamp now;
};

// The first two phases of a run as plain functions over the notes and the result records: reading the
// listing, then deciding per note what goes out in the work batch.
namespace SyncPlanner {

// New notes fetched per run at most; the rest wait for the follow-up run.
inline constexpr qsizetype kMaxFetches = 50;
// A deletion the service keeps refusing is given up after this many tries.
inline constexpr int kMaxDeleteFailures = 5;

// Queued deletions first, then the listing.
QJsonArray listingBatch(const QStringList& deletes);
// The remote map from the last "list" result; nothing when there is none or it is not a list of pairs.
std::optional<RemoteListing> listing(const AppleNotes::Results& results);
// The failure for a run whose listing is missing: the last result's error, or a plain statement.
ScriptError listResult(const AppleNotes::Results& results);

// How many linked notes may go missing from one listing before the run stops trusting it: up to 10,
// or up to a quarter of the linked notes, whichever is larger.
qsizetype missingLimit(qsizetype linkedCount);

// What the listing batch's deletions came to: queue entries confirmed (answered ok, or refused for a
// note no longer listed) leave the queue; other refusals are counted, and given up after
// kMaxDeleteFailures; unanswered ones stay.
struct QueueOutcome {
    SyncStateChange change;
    QStringList gaveUp;
};
QueueOutcome settleDeletes(const QStringList& sent, const AppleNotes::Results& results,
                           const RemoteListing& remote, const SyncState& state);

// Builds the work batch: per-note operations in note order, then fetches of up to kMaxFetches new
// remote notes, then creations. Unlinks (and trashes) notes in place as it decides, and records the
// plain key of every text it sends in `pushedKeys`.
// `hashes`, when given, remembers the sync hashes of unchanged texts from one run to the next.
WorkBatch plan(std::vector<Note>& notes, const PlanContext& context, QHash<QString, QString>& pushedKeys,
               SyncHashCache* hashes = nullptr);

// Whether the note's text differs from the one last agreed with the service.
bool isLocallyChanged(const Note& note);
bool isLocallyChanged(const Note& note, const QString& currentHash);
// Whether the listed time says the service's copy changed since Kelp last saw it: any other time
// counts, except the one the service gave Kelp's own last write (within a millisecond, as services
// may round the time they report right after a write).
bool isRemotelyChanged(const Note& note, double listedTime, const QHash<QString, double>& ownWrites);

} // namespace SyncPlanner
} // namespace kelp
