#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace kelp {

class SQLiteDB;

// A note sent to the notes service in a "create" whose answer has not been taken in yet: the sync hash
// and plain key of the text sent, so that the service's copy can be recognised if the answer was lost.
struct PendingCreate {
    QString hash;
    QString plainKey;

    bool operator==(const PendingCreate&) const = default;
};

// What sync remembers between runs, kept in the note database beside the notes so that a crash, a
// quit or a lost preferences file can neither repeat nor forget what already happened in the service.
struct SyncState {
    // Whether the notes already in the service when sync was first turned on have been taken notice of.
    bool baselineDone = false;
    // Service identifiers sync has taken notice of: never imported as new notes.
    QSet<QString> known;
    // Service identifiers still to delete there, oldest first; an entry leaves only once the service
    // confirms the deletion (or sync gives up on it).
    QStringList deleteQueue;
    // Failed attempts so far per service identifier whose deletion has not gone through.
    QHash<QString, int> deleteFailures;
    // Local note id to the create that went out for it and was not answered yet.
    QHash<QString, PendingCreate> pendingCreates;
    // Service identifiers of linked notes the service reports password-protected.
    QSet<QString> locked;

    // Taken as done once anything is known, whatever the flag says: an older database kept the flag
    // elsewhere, and re-taking the baseline would hide notes created in the service meanwhile.
    bool isBaselineDone() const { return baselineDone || !known.isEmpty(); }
};

// Changes to the sync state, applied in memory at once and written with the notes they belong to.
struct SyncStateChange {
    std::optional<bool> baselineDone;
    QStringList known;
    QStringList queued;   // appended to the deletion queue
    QStringList dequeued; // removed from it (and their failure counts)
    QHash<QString, int> deleteFailures;
    QHash<QString, PendingCreate> createsSent;
    QStringList createsEnded;
    QStringList lockedAdded;
    QStringList lockedRemoved;

    bool isEmpty() const;
    // Applies the change to `state` in memory.
    void applyTo(SyncState& state) const;
};

// The sync state's tables in the note database.
namespace SyncStateTables {

// The statements that create the tables when they are missing.
const QString& schema();
// Reads the whole state. Throws SQLiteError.
SyncState load(SQLiteDB& db);
// Writes one change; meant to run inside the caller's transaction. Throws SQLiteError.
void write(SQLiteDB& db, const SyncStateChange& change);
// Replaces every table's rows with `state` (after an earlier write failed). Throws SQLiteError.
void rewrite(SQLiteDB& db, const SyncState& state);

} // namespace SyncStateTables
} // namespace kelp
