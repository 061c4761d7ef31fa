/*
 * Fills one note-list row from a note. It copies the texts and flags, takes the date label from
 * rowDateLabel, picks a sync symbol by sync state, and shows at most the first tag.
 */
#include "noterowcontent.h"

#include "rowdate.h"

namespace kelp {

NoteRowContent NoteRowContent::of(const Note& note, bool showTag, Timestamp now, const QString& localeName) {
    NoteRowContent row;
    row.title = note.displayTitle();
    row.preview = note.preview();
    row.date = rowDateLabel(note.modified, now, localeName);
    row.pinned = note.pinned;
    row.readOnly = note.readOnly;
    switch (note.syncState()) {
    case Note::SyncState::localOnly:
        row.syncSymbol = QStringLiteral("cloud-offline");
        break;
    case Note::SyncState::pending:
        row.syncSymbol = QStringLiteral("view-refresh");
        break;
    // A synced note keeps syncSymbol empty, so no sync mark is drawn.
    case Note::SyncState::synced:
        break;
    }
    // Later tags are never shown.
    if (showTag && !note.tags().isEmpty())
        row.tag = u'#' + note.tags().front();
    return row;
}

} // namespace kelp
