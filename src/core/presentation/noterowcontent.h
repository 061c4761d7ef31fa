#pragma once

#include "model/note.h"

#include <QString>

namespace kelp {

// What one row of the note list shows for a note: title, preview, date label, the read-only and sync
// marks, the first tag and the pin.
struct NoteRowContent {
    QString title;
    QString preview; // empty: no preview line
    QString date;
    bool pinned = false;
    bool readOnly = false;
    QString syncSymbol; // "cloud-offline" only in Kelp, "view-refresh" waiting to sync, else empty
    QString tag;        // "#" and the first tag, when tags are shown and the note has one

    static NoteRowContent of(const Note& note, bool showTag, Timestamp now, const QString& localeName = {});

    friend bool operator==(const NoteRowContent&, const NoteRowContent&) = default;
};

} // namespace kelp
