#include "notemenu.h"

#include "store/notestore.h"

namespace kelp {
namespace {

NoteMenu::Item separator() {
    return {};
}

} // namespace

QList<NoteMenu::Item> NoteMenu::items(const Note& note, bool canOpenInNotes) {
    if (note.trashed)
        return {{NoteAction::restore, QStringLiteral("Restore")},
                {NoteAction::deletePermanently, QStringLiteral("Delete Permanently"), true}};
    QList<Item> items = {
        {NoteAction::togglePin, note.pinned ? QStringLiteral("Unpin") : QStringLiteral("Pin")},
        {NoteAction::toggleArchive, note.archived ? QStringLiteral("Unarchive") : QStringLiteral("Archive")},
        {NoteAction::duplicate, QStringLiteral("Duplicate")},
    };
    if (note.appleID && canOpenInNotes)
        items << separator() << Item{NoteAction::openInAppleNotes, QStringLiteral("Open in Apple Notes")};
    items << separator() << Item{NoteAction::trash, QStringLiteral("Move to Trash"), true};
    return items;
}

QList<NoteMenu::Item> NoteMenu::moreItems(const Note& note, bool canOpenInNotes) {
    return items(note, canOpenInNotes)
           << separator() << Item{NoteAction::copyMarkdown, QStringLiteral("Copy Markdown")}
           << Item{NoteAction::exportMarkdown, QStringLiteral("Export as Markdown…")};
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
    if (note->trashed)
        store.deletePermanently(*id);
    else
        store.trash(*id);
}

} // namespace kelp
