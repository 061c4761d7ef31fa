/*
 * Builds the menu items for one note and turns a chosen action into a NoteStore call. items()
 * gives the base list and moreItems() extends it for the editor's More menu. perform() maps each
 * NoteAction to a single store call, and deleteSelected() serves the Delete key by checking
 * whether the selected note is trashed. Separators are default Items, marked only by their empty
 * title.
 */
#include "notemenu.h"

#include <QCoreApplication>

#include "store/notestore.h"

namespace kelp {
namespace {

// A default Item has an empty title, which isSeparator() reads as a separator. Its action stays
// togglePin and is not meant to be performed.
NoteMenu::Item separator() {
    return {};
}

} // namespace

QList<NoteMenu::Item> NoteMenu::items(const Note& note, bool canOpenInNotes) {
    // A trashed note offers only Restore and Delete Permanently. The second is marked destructive.
    if (note.trashed)
        return {{NoteAction::restore, QCoreApplication::translate("kelp::NoteMenu", "Restore")},
                {NoteAction::deletePermanently,
                 QCoreApplication::translate("kelp::NoteMenu", "Delete Permanently"), true}};
    // These titles follow the note's current state, so each item names what choosing it will do.
    QList<Item> items = {
        {NoteAction::togglePin, note.pinned ? QCoreApplication::translate("kelp::NoteMenu", "Unpin")
                                            : QCoreApplication::translate("kelp::NoteMenu", "Pin")},
        {NoteAction::toggleArchive, note.archived ? QCoreApplication::translate("kelp::NoteMenu", "Unarchive")
                                                  : QCoreApplication::translate("kelp::NoteMenu", "Archive")},
        {NoteAction::duplicate, QCoreApplication::translate("kelp::NoteMenu", "Duplicate")},
    };
    // The separator is added together with the item, so an unlinked note never shows two
    // separators next to each other.
    if (note.appleID && canOpenInNotes)
        items << separator()
              << Item{NoteAction::openInAppleNotes,
                      QCoreApplication::translate("kelp::NoteMenu", "Open in Apple Notes")};
    // For a note that is not trashed, the list always ends with a separator and the destructive
    // Move to Trash.
    items << separator()
          << Item{NoteAction::trash, QCoreApplication::translate("kelp::NoteMenu", "Move to Trash"), true};
    return items;
}

QList<NoteMenu::Item> NoteMenu::moreItems(const Note& note, bool canOpenInNotes) {
    // The extra items come after the whole note menu. For a trashed note the More menu is
    // therefore Restore, Delete Permanently, a separator, Copy Markdown and Export as Markdown….
    return items(note, canOpenInNotes)
           << separator()
           << Item{NoteAction::copyMarkdown, QCoreApplication::translate("kelp::NoteMenu", "Copy Markdown")}
           << Item{NoteAction::exportMarkdown,
                   QCoreApplication::translate("kelp::NoteMenu", "Export as Markdown…")};
}

void NoteMenu::perform(NoteStore& store, const QString& id, NoteAction action,
                       const ShowInNotes& showInNotes) {
    switch (action) {
    case NoteAction::togglePin:
        store.togglePin(id);
        return;
    case NoteAction::toggleArchive:
        store.toggleArchive(id);
        return;
    case NoteAction::duplicate:
        store.duplicate(id);
        return;
    case NoteAction::openInAppleNotes:
        // The note is looked up again by id. A note that has gone, an unlinked note or an empty
        // callback makes this do nothing.
        if (const Note* note = store.note(id); note && note->appleID && showInNotes)
            showInNotes(*note->appleID);
        return;
    case NoteAction::trash:
        store.trash(id);
        return;
    case NoteAction::restore:
        store.restore(id);
        return;
    case NoteAction::deletePermanently:
        store.deletePermanently(id);
        return;
    case NoteAction::copyMarkdown:
        // Copy and export take no id: they act on the store's selection, which may differ from
        // `id`.
        store.copyMarkdown();
        return;
    case NoteAction::exportMarkdown:
        store.exportSelected();
        return;
    }
}

void NoteMenu::deleteSelected(NoteStore& store) {
    const std::optional<QString> id = store.selectedNoteID();
    if (!id)
        return;
    const Note* note = store.note(*id);
    if (!note)
        return;
    // Which call is made depends on the note's trash state at the time of the key press.
    if (note->trashed)
        store.deletePermanently(*id);
    else
        store.trash(*id);
}

} // namespace kelp
