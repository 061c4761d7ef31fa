/*
 * Keeps the queue as rows keyed by their position; load reads them back in position order, and
 * save swaps every row inside one transaction, so a failed save leaves the earlier queue in place.
 */
#include "appledeletequeue.h"

#include "storage/sqlitedb.h"

namespace kelp {
namespace {

void ensureTable(SQLiteDB& db) {
    db.exec(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS apple_deletes (position INTEGER PRIMARY KEY, id TEXT NOT NULL)"));
}

} // namespace

QStringList AppleDeleteQueue::load(SQLiteDB& db) {
    QStringList ids;
    try {
        ensureTable(db);
        for (const Row& row : db.query(QStringLiteral("SELECT id FROM apple_deletes ORDER BY position"))) {
            // Rows whose id does not read as a string are skipped.
            if (const std::optional<QString> id = row.string(u"id"))
                ids.append(*id);
        }
    } catch (const SQLiteError&) {
        // Any error drops the whole result, including rows already read.
        return {};
    }
    return ids;
}

bool AppleDeleteQueue::save(SQLiteDB& db, const QStringList& ids) {
    try {
        ensureTable(db);
        db.exec(QStringLiteral("BEGIN"));
    } catch (const SQLiteError&) {
        // BEGIN failed, so there is no transaction to roll back.
        return false;
    }
    try {
        db.exec(QStringLiteral("DELETE FROM apple_deletes"));
        SQLiteDB::Statement insert(db,
                                   QStringLiteral("INSERT INTO apple_deletes (position, id) VALUES (?, ?)"));
        // Positions run from 0 in list order, which the ORDER BY in load restores; duplicate ids
        // are stored as given.
        for (qsizetype i = 0; i < ids.size(); ++i)
            insert.run({qint64(i), ids[i]});
        db.exec(QStringLiteral("COMMIT"));
        return true;
    } catch (const SQLiteError&) {
        try {
            // A failing rollback is ignored; the save reports false either way.
            db.exec(QStringLiteral("ROLLBACK"));
        } catch (const SQLiteError&) {
        }
        return false;
    }
}

} // namespace kelp
