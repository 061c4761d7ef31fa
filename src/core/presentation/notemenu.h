#pragma once

#include "model/note.h"
#include "notesapplication.h"

#include <QList>
#include <QString>

#include <functional>

namespace kelp {

class NoteStore;

// What can be done to one note from its menus.
enum class NoteAction {
    togglePin,
    toggleArchive,
    duplicate,
    openInAppleNotes,
    trash,
    restore,
    deletePermanently,
    copyMarkdown,
    exportMarkdown,
};

// The note menu: the items for one note, shared by a list row's context menu and the editor's More
// menu, and what choosing one does.
struct NoteMenu {
    struct Item {
        NoteAction action = NoteAction::togglePin;
        QString title; // empty for a separator
        bool destructive = false;
        bool isSeparator() const { return title.isEmpty(); }
        friend bool operator==(const Item&, const Item&) = default;
    };

    // Opens a linked note in the notes service (AppleNotes::show unless a test replaces it).
    using ShowInNotes = std::function<void(const QString& appleID)>;

    // A trashed note: Restore, Delete Permanently. Any other: Pin or Unpin, Archive or Unarchive,
    // Duplicate, then Open in Apple Notes after a separator when the note is linked and
    // `canOpenInNotes`, then a separator and Move to Trash.
    static QList<Item> items(const Note& note, bool canOpenInNotes = NotesApplication::available());
    // The More menu of the editor: the note menu, a separator, Copy Markdown, Export as Markdown….
    static QList<Item> moreItems(const Note& note, bool canOpenInNotes = NotesApplication::available());

    // Carries out an action on the note with `id`, found again now: a note that has gone meanwhile
    // is left alone. Copy and export work on the selected note, as the store does.
    static void perform(NoteStore& store, const QString& id, NoteAction action,
                        const ShowInNotes& showInNotes);

    // The Delete key in the note list: the selected note goes to the Trash, or, when it is already
    // there, is deleted for good. Nothing happens without a selection.
    static void deleteSelected(NoteStore& store);
};

} // namespace kelp
