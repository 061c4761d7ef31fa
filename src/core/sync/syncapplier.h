#pragma once

#include "applenotes.h"
#include "model/note.h"
#include "storage/syncstate.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <vector>

namespace kelp {

// What applying a work batch's results changed.
struct AppliedResults {
    // Notes changed in place, in the order they were changed (an id may repeat).
    QStringList changed;
    // Imported notes and conflict copies, in the order made; not yet in the note list.
    std::vector<Note> added;
    // Known identifiers, settled creates, orphans to delete, locks seen, deletions counted.
    SyncStateChange stateChange;
    // Service identifier to the time the service gave one of Kelp's own writes in this batch.
    QHash<QString, double> ownWrites;
    // Service identifiers whose text was read in this batch: their time is no longer Kelp's own.
    QStringList fetched;
    // Service identifiers of linked notes whose update failed: looked at again next run.
    QStringList failedUpdates;
    // Deletions of trashed notes given up after failing too often.
    QStringList gaveUpDeletes;
};

// What the results are applied against besides the notes.
struct ApplyContext {
    // Note id to the sync hash of the text this batch sent for it.
    const QHash<QString, QString>& pendingHashes;
    // Note id to the plain key of every text ever sent.
    const QHash<QString, QString>& pushedKeys;
    // The new service notes this batch fetched: the only ones that may be imported.
    const QSet<QString>& newFetches;
    const SyncState& state;
    Timestamp now;
};

// The last phase of a run as a plain function over the notes and the result records: links created
// notes, records pushed ones, and takes in fetched texts — pulling them, keeping them when only the
// markup differs, importing new notes, or keeping both versions when both sides changed.
namespace SyncApplier {

// Applies the results in order. A failed operation changes nothing but its bookkeeping: a refused
// create is sent afresh next run, a refused update is looked at again, a refused delete is counted.
AppliedResults apply(std::vector<Note>& notes, const AppleNotes::Results& results,
                     const ApplyContext& context);

// Takes the service's text into the note: text and derived fields (and `modified` = `date`) only when
// the text differs; the sync hash and the service's time always.
void pull(Note& note, const QString& text, double mod, Timestamp date);

// A new, unlinked note holding `text` and a footer naming where it came from and when.
Note conflictCopy(const QString& text, QStringView from, Timestamp now);

// A fetched note is read-only in Kelp when it has attachments or its body embeds an image or object.
bool isReadOnlyResult(const QJsonObject& result);

} // namespace SyncApplier
} // namespace kelp
