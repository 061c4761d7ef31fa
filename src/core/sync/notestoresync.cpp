// NoteStore's side of sync: the status it publishes, and the few ways the sync engine changes notes,
// known identifiers and the deletion queue.
#include "store/notestore.h"

#include "appledeletequeue.h"
#include "storage/notedatabase.h"
#include "syncscheduler.h"

namespace kelp {

void NoteStore::syncNow(bool force) {
    m_sync->syncNow(force);
}

void NoteStore::restartSyncTimer() {
    m_sync->restartSyncTimer();
}

const SyncStatus& NoteStore::syncStatus() const {
    return m_sync->status();
}

std::optional<Timestamp> NoteStore::lastSync() const {
    return m_sync->lastSync();
}

bool NoteStore::isSyncing() const {
    return m_sync->isSyncing();
}

void NoteStore::commitSyncChanges(const QStringList& changed, std::vector<Note> added) {
    // Nothing is emitted for an empty batch.
    if (changed.isEmpty() && added.empty())
        return;
    QSet<QString> announced;
    for (const QString& id : changed) {
        // An id seen twice is announced once, and an id that index does not find is skipped.
        if (announced.contains(id) || !index(id))
            continue;
        announced.insert(id);
        markDirty(id);
        Q_EMIT noteUpdated(id);
    }
    // Added notes are marked dirty but get no noteUpdated; the single notesChanged below covers
    // them.
    for (Note& note : added) {
        const QString id = note.id;
        appendNote(std::move(note));
        markDirty(id);
    }
    Q_EMIT notesChanged();
}

QStringList NoteStore::takeAppleDeletes() {
    // The database copy is rewritten as empty only when something was actually taken.
    QStringList taken = std::exchange(m_appleDeletes, {});
    if (!taken.isEmpty() && m_database)
        AppleDeleteQueue::save(m_database->db(), m_appleDeletes);
    return taken;
}

void NoteStore::queueAppleDeletes(const QStringList& ids, bool atFront) {
    if (ids.isEmpty())
        return;
    // atFront puts the given ids ahead of those already queued; duplicates are kept.
    m_appleDeletes = atFront ? ids + m_appleDeletes : m_appleDeletes + ids;
    if (m_database)
        AppleDeleteQueue::save(m_database->db(), m_appleDeletes);
}

void NoteStore::addKnownAppleIDs(const QStringList& ids) {
    QStringList fresh;
    for (const QString& id : ids) {
        if (!m_knownAppleIDs.contains(id)) {
            m_knownAppleIDs.insert(id);
            fresh.append(id);
        }
    }
    // Nothing is written when no id was new or there is no database.
    if (fresh.isEmpty() || !m_database)
        return;
    // The set in memory is already right; a row that cannot be written is only ignored.
    SQLiteDB& db = m_database->db();
    try {
        // If BEGIN fails, no rows are inserted, but COMMIT is still tried and a failing COMMIT
        // falls back to ROLLBACK.
        db.exec(QStringLiteral("BEGIN"));
        SQLiteDB::Statement insert(db, QStringLiteral("INSERT OR IGNORE INTO apple_known (id) VALUES (?)"));
        for (const QString& id : fresh) {
            try {
                // A row that fails is skipped, and the other ids are still inserted.
                insert.run({id});
            } catch (const SQLiteError&) {
            }
        }
    } catch (const SQLiteError&) {
    }
    try {
        db.exec(QStringLiteral("COMMIT"));
    } catch (const SQLiteError&) {
        try {
            db.exec(QStringLiteral("ROLLBACK"));
        } catch (const SQLiteError&) {
        }
    }
}

} // namespace kelp
