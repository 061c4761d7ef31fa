#pragma once

#include <QStringList>

namespace kelp {

class SQLiteDB;

// The queue of service identifiers still to be deleted, kept in the note database (table
// apple_deletes, made when missing) so a deletion made in Kelp survives quitting before the next run.
namespace AppleDeleteQueue {

// The queue in order; empty when it cannot be read.
QStringList load(SQLiteDB& db);
// Replaces the stored queue in one transaction. Returns false when it could not be written.
bool save(SQLiteDB& db, const QStringList& ids);

} // namespace AppleDeleteQueue
} // namespace kelp
