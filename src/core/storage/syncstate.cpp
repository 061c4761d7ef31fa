/*
 * Keeps the sync state in six tables of the note database and mirrors each change to it in memory.
 * A SyncStateChange is applied to the in-memory SyncState by applyTo and written as the same delta
 * by write, in matching order, so memory and tables stay alike. load reads everything back and
 * leaves any missing table's part at its default. rewrite clears the tables and writes a whole
 * SyncState for when an earlier delta may not have landed. The deletion queue keeps its order
 * through an integer position column, each new entry taking one past the current maximum.
 */
#include "syncstate.h"

#include "sqlitedb.h"

namespace kelp {
namespace {

// The sync_settings key whose value is "1" or "0"; load reads any other value, or a missing row,
// as false.
const QString kBaselineKey = QStringLiteral("baselineDone");

// Collects the "id" column of every row; a row whose id is NULL or a BLOB is skipped, because Row
// leaves such columns out.
QStringList strings(SQLiteDB& db, const QString& sql) {
    QStringList values;
    for (const Row& row : db.query(sql)) {
        if (const std::optional<QString> value = row.string(u"id"))
            values.append(*value);
    }
    return values;
}

// Prepares sql once and runs it with each id as its only argument; an empty list prepares nothing.
void runEach(SQLiteDB& db, const QString& sql, const QStringList& ids) {
    if (ids.isEmpty())
        return;
    SQLiteDB::Statement statement(db, sql);
    for (const QString& id : ids)
        statement.run({id});
}

// Each insert reads the current maximum position, so with positions 0 and 4 stored the next two
// ids get 5 and 6, and an empty table starts at coalesce(-1) + 1 = 0. Duplicates are not filtered
// here; callers pass ids not yet queued.
void enqueue(SQLiteDB& db, const QStringList& ids) {
    if (ids.isEmpty())
        return;
    SQLiteDB::Statement insert(
        db, QStringLiteral("INSERT INTO apple_deletes (position, id) "
                           "VALUES ((SELECT coalesce(max(position), -1) + 1 FROM apple_deletes), ?)"));
    for (const QString& id : ids)
        insert.run({id});
}

// Keyed on the local note id, so a second create for the same note replaces the stored hash and
// plain key.
void writeCreates(SQLiteDB& db, const QHash<QString, PendingCreate>& creates) {
    if (creates.isEmpty())
        return;
    SQLiteDB::Statement insert(
        db, QStringLiteral(
                "INSERT OR REPLACE INTO sync_pending_creates (local, hash, plainKey) VALUES (?, ?, ?)"));
    for (auto it = creates.cbegin(); it != creates.cend(); ++it)
        insert.run({it.key(), it->hash, it->plainKey});
}

// INSERT OR REPLACE keeps one row per id, holding the latest count.
void writeFailures(SQLiteDB& db, const QHash<QString, int>& failures) {
    if (failures.isEmpty())
        return;
    SQLiteDB::Statement insert(
        db, QStringLiteral("INSERT OR REPLACE INTO sync_delete_failures (id, failures) VALUES (?, ?)"));
    for (auto it = failures.cbegin(); it != failures.cend(); ++it)
        insert.run({it.key(), qint64(*it)});
}

// Replaces the single row for the baseline key, storing the flag as the text "1" or "0".
void writeBaseline(SQLiteDB& db, bool done) {
    db.run(QStringLiteral("INSERT OR REPLACE INTO sync_settings (key, value) VALUES (?, ?)"),
           {kBaselineKey, done ? QStringLiteral("1") : QStringLiteral("0")});
}

} // namespace

// A set baselineDone counts as a change even when it is false, since writing it can turn a stored
// true into false.
bool SyncStateChange::isEmpty() const {
    return !baselineDone && known.isEmpty() && queued.isEmpty() && dequeued.isEmpty() &&
           deleteFailures.isEmpty() && createsSent.isEmpty() && createsEnded.isEmpty() &&
           lockedAdded.isEmpty() && lockedRemoved.isEmpty();
}

// Order decides overlaps: queued ids already in the queue are skipped, so it holds each id once;
// dequeued ids lose their failure count before the new counts go in; locked ids added and removed
// in one change end unlocked. write follows the same order.
void SyncStateChange::applyTo(SyncState& state) const {
    if (baselineDone)
        state.baselineDone = *baselineDone;
    for (const QString& id : known)
        state.known.insert(id);
    for (const QString& id : queued) {
        if (!state.deleteQueue.contains(id))
            state.deleteQueue.append(id);
    }
    for (const QString& id : dequeued) {
        state.deleteQueue.removeAll(id);
        state.deleteFailures.remove(id);
    }
    for (auto it = deleteFailures.cbegin(); it != deleteFailures.cend(); ++it)
        state.deleteFailures.insert(it.key(), *it);
    // An ended create and a new one for the same note: the new one stands.
    for (const QString& local : createsEnded)
        state.pendingCreates.remove(local);
    for (auto it = createsSent.cbegin(); it != createsSent.cend(); ++it)
        state.pendingCreates.insert(it.key(), *it);
    for (const QString& id : lockedAdded)
        state.locked.insert(id);
    for (const QString& id : lockedRemoved)
        state.locked.remove(id);
}

// IF NOT EXISTS makes the script harmless to run on every start; the INTEGER PRIMARY KEY position
// is what orders the deletion queue.
const QString& SyncStateTables::schema() {
    static const QString script = QStringLiteral(
        "CREATE TABLE IF NOT EXISTS apple_known (id TEXT PRIMARY KEY);\n"
        "CREATE TABLE IF NOT EXISTS apple_deletes (position INTEGER PRIMARY KEY, id TEXT NOT NULL);\n"
        "CREATE TABLE IF NOT EXISTS sync_delete_failures (id TEXT PRIMARY KEY, failures INTEGER);\n"
        "CREATE TABLE IF NOT EXISTS sync_pending_creates (local TEXT PRIMARY KEY, hash TEXT, plainKey "
        "TEXT);\n"
        "CREATE TABLE IF NOT EXISTS sync_locked (id TEXT PRIMARY KEY);\n"
        "CREATE TABLE IF NOT EXISTS sync_settings (key TEXT PRIMARY KEY, value TEXT);");
    return script;
}

SyncState SyncStateTables::load(SQLiteDB& db) {
    // Only reads: a table not made yet (a first start on a full disk, an older database) is empty.
    QSet<QString> tables;
    // The table list is read first so each table is queried only when it exists; a missing one
    // leaves that part of the state empty.
    for (const Row& row : db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")))
        tables.insert(row.string(u"name").value_or(QString()));
    SyncState state;
    if (tables.contains(QStringLiteral("apple_known"))) {
        for (const QString& id : strings(db, QStringLiteral("SELECT id FROM apple_known")))
            state.known.insert(id);
    }
    if (tables.contains(QStringLiteral("apple_deletes"))) {
        for (const QString& id :
             strings(db, QStringLiteral("SELECT id FROM apple_deletes ORDER BY position"))) {
            // The queue is read in position order and deduplicated, so an id stored twice keeps
            // only its earliest place.
            if (!state.deleteQueue.contains(id))
                state.deleteQueue.append(id);
        }
    }
    if (tables.contains(QStringLiteral("sync_delete_failures"))) {
        for (const Row& row : db.query(QStringLiteral("SELECT id, failures FROM sync_delete_failures"))) {
            if (const std::optional<QString> id = row.string(u"id"))
                state.deleteFailures.insert(*id, int(row.integer(u"failures").value_or(0)));
        }
    }
    if (tables.contains(QStringLiteral("sync_pending_creates"))) {
        for (const Row& row :
             db.query(QStringLiteral("SELECT local, hash, plainKey FROM sync_pending_creates"))) {
            if (const std::optional<QString> local = row.string(u"local"))
                state.pendingCreates.insert(*local, {row.string(u"hash").value_or(QString()),
                                                     row.string(u"plainKey").value_or(QString())});
        }
    }
    if (tables.contains(QStringLiteral("sync_locked"))) {
        for (const QString& id : strings(db, QStringLiteral("SELECT id FROM sync_locked")))
            state.locked.insert(id);
    }
    if (tables.contains(QStringLiteral("sync_settings"))) {
        const QList<Row> baseline =
            db.query(QStringLiteral("SELECT value FROM sync_settings WHERE key = ?"), {kBaselineKey});
        // Only the exact text "1" counts as done; no row, or a missing table, leaves the flag
        // false.
        state.baselineDone = !baseline.isEmpty() && baseline.first().string(u"value") == QStringLiteral("1");
    }
    return state;
}

// Writes the change as a delta with statements that tolerate repeats: INSERT OR IGNORE for sets,
// deletes by id, replaces for counts and creates. Dequeued ids are deleted before queued ones are
// added and ended creates before sent ones, matching applyTo.
void SyncStateTables::write(SQLiteDB& db, const SyncStateChange& change) {
    if (change.baselineDone)
        writeBaseline(db, *change.baselineDone);
    runEach(db, QStringLiteral("INSERT OR IGNORE INTO apple_known (id) VALUES (?)"), change.known);
    runEach(db, QStringLiteral("DELETE FROM apple_deletes WHERE id = ?"), change.dequeued);
    runEach(db, QStringLiteral("DELETE FROM sync_delete_failures WHERE id = ?"), change.dequeued);
    // Only ids neither stored nor already taken earlier in this change are enqueued, so a queued
    // id keeps its old position; for queued [a, b, a] with b stored, fresh becomes [a].
    QStringList fresh;
    for (const QString& id : change.queued) {
        if (db.query(QStringLiteral("SELECT 1 FROM apple_deletes WHERE id = ?"), {id}).isEmpty() &&
            !fresh.contains(id))
            fresh.append(id);
    }
    enqueue(db, fresh);
    writeFailures(db, change.deleteFailures);
    runEach(db, QStringLiteral("DELETE FROM sync_pending_creates WHERE local = ?"), change.createsEnded);
    writeCreates(db, change.createsSent);
    runEach(db, QStringLiteral("INSERT OR IGNORE INTO sync_locked (id) VALUES (?)"), change.lockedAdded);
    runEach(db, QStringLiteral("DELETE FROM sync_locked WHERE id = ?"), change.lockedRemoved);
}

// The schema runs first so tables missing at load exist now. Four tables are cleared; the known
// ids are only added to and the baseline row is replaced, so ids already known stay known. The
// cleared queue starts again at position 0.
void SyncStateTables::rewrite(SQLiteDB& db, const SyncState& state) {
    db.exec(schema());
    db.exec(QStringLiteral("DELETE FROM apple_deletes; DELETE FROM sync_delete_failures; "
                           "DELETE FROM sync_pending_creates; DELETE FROM sync_locked;"));
    writeBaseline(db, state.baselineDone);
    runEach(db, QStringLiteral("INSERT OR IGNORE INTO apple_known (id) VALUES (?)"), state.known.values());
    enqueue(db, state.deleteQueue);
    writeFailures(db, state.deleteFailures);
    writeCreates(db, state.pendingCreates);
    runEach(db, QStringLiteral("INSERT OR IGNORE INTO sync_locked (id) VALUES (?)"), state.locked.values());
}

} // namespace kelp
