#pragma once

#include "applenotes.h"
#include "model/note.h"

#include <QHash>
#include <QStringList>

#include <vector>

namespace kelp {

// What applying a work batch's results changed.
struct AppliedResults {
    // Notes changed in place, in the order they were changed (an id may repeat).
    QStringList changed;
    // Imported notes and conflict copies, in the order made; not yet in the note list.
    std::vector<Note> added;
    // Service identifiers to remember as known.
    QStringList known;
};

// The last phase of a run as a plain function over the notes and the result records: links created
// notes, records pushed ones, and takes in fetched texts — pulling them, keeping them when only the
// markup differs, importing new notes, or keeping both versions when both sides changed.
namespace SyncApplier {

// Applies the results in order; results whose `ok` is not true are skipped. `pendingHashes` are the
// sync hashes of the texts the batch sent, `pushedKeys` the plain keys of every text ever sent.
AppliedResults apply(std::vector<Note>& notes, const AppleNotes::Results& results,
                     const QHash<QString, QString>& pendingHashes, const QHash<QString, QString>& pushedKeys,
                     Timestamp now);

// Takes the service's text into the note: text and derived fields (and `modified` = `date`) only when
// the text differs; the sync hash and the service's time always.
void pull(Note& note, const QString& text, double mod, Timestamp date);

// A new, unlinked note holding `text` and a footer naming where it came from and when.
Note conflictCopy(const QString& text, QStringView from, Timestamp now);

// A fetched note is read-only in Kelp when it has attachments or its body embeds an image or object.
bool isReadOnlyResult(const QJsonObject& result);

} // namespace SyncApplier
} // namespace kelp
