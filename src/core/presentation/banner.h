#pragma once

#include "model/note.h"
#include "notesapplication.h"

#include <QString>

#include <optional>

namespace kelp {

// The strip above the editor that says why a note cannot be edited, with at most one button.
struct Banner {
    enum class Action { none, restore, openInNotes };

    QString symbol;
    QString text;
    QString actionTitle; // empty when there is no button
    Action action = Action::none;

    // The Trash banner for a trashed note (even when it is also read-only), else the lock banner for a
    // note the notes service reports password-protected, else the attachment banner for a read-only
    // note (with "Open in Notes" only when it is linked and `canOpenInNotes`), else none.
    static std::optional<Banner> forNote(const Note& note,
                                         bool canOpenInNotes = NotesApplication::available(),
                                         bool lockedInService = false);

    friend bool operator==(const Banner&, const Banner&) = default;
};

} // namespace kelp
