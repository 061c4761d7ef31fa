#pragma once

#include "applenotes.h"
#include "model/note.h"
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
    // Identifiers deleted by this batch (linked notes trashed in Kelp), for when it never goes out.
    QStringList remoteDeletes;
    // Every new remote identifier, fetched now or left for a later run.
    qsizetype newRemoteCount = 0;

    bool isEmpty() const { return ops.isEmpty(); }
};

// The first two phases of a run as plain functions over the notes and the result records: reading the
// listing, then deciding per note what goes out in the work batch.
namespace SyncPlanner {

// New notes fetched per run at most; the rest wait for the follow-up run.
inline constexpr qsizetype kMaxFetches = 50;

// Queued deletions first, then the listing.
QJsonArray listingBatch(const QStringList& deletes);
// The remote map from the last "list" result; nothing when there is none or it is not a list of pairs.
std::optional<RemoteListing> listing(const AppleNotes::Results& results);
// The failure for a run whose listing is missing: the last result's error, or a plain statement.
ScriptError listResult(const AppleNotes::Results& results);

// Builds the work batch: per-note operations in note order, then fetches of up to kMaxFetches new
// remote notes, then creations. Unlinks (and trashes) notes in place as it decides, and records the
// plain key of every text it sends in `pushedKeys`.
// `hashes`, when given, remembers the sync hashes of unchanged texts from one run to the next.
WorkBatch plan(std::vector<Note>& notes, const RemoteListing& remote, const QSet<QString>& known,
               QHash<QString, QString>& pushedKeys, Timestamp now, SyncHashCache* hashes = nullptr);

// Whether the note's text differs from the one last agreed with the service.
bool isLocallyChanged(const Note& note);
bool isLocallyChanged(const Note& note, const QString& currentHash);
// Whether the listed time is more than a millisecond past the time last seen.
inline bool isRemotelyChanged(const Note& note, double listedTime) {
    return note.appleModified + 1 < listedTime;
}

} // namespace SyncPlanner
} // namespace kelp
