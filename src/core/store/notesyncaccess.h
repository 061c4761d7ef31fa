#pragma once

#include "model/note.h"
#include "storage/syncstate.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace kelp {

// What sync needs of the store, and nothing more: read the notes, apply a run's changes, keep the
// sync state. The store implements it; sync depends on it, never the other way round.
class NoteSyncAccess {
public:
    virtual ~NoteSyncAccess() = default;

    // Without a usable database nothing a run did would last: sync must not run then.
    virtual bool hasStorage() const = 0;
    virtual const QString& storageError() const = 0;
    virtual const QString& dataFolder() const = 0;
    virtual Timestamp now() const = 0;

    // The notes, to read and to change in place (never to insert or erase); commitSync saves them.
    virtual std::vector<Note>& notesForSync() = 0;
    virtual const SyncState& syncState() const = 0;
    // Applies `change` to the sync state, saves the changed notes and appends `added`, all written in
    // one transaction before it returns. Returns false when that write failed: everything stays in
    // memory and goes out with the store's next save.
    virtual bool commitSync(const QStringList& changed, std::vector<Note> added, const SyncStateChange& change) = 0;
    // Selects the first listed note when none is selected (after a run brought notes in).
    virtual void selectFirstIfNone() = 0;
};

} // namespace kelp
