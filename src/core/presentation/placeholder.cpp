#include "placeholder.h"

namespace kelp {

Placeholder Placeholder::emptyNoteList(const QString& searchText, const QString& newNoteShortcut,
                                       bool inTrash) {
    if (!searchText.isEmpty())
        return {QStringLiteral("edit-find"), QStringLiteral("No Results"),
                QStringLiteral("Try a different search.")};
    // A new note never lands in the Trash, so the Trash does not invite one.
    if (inTrash)
        return {QStringLiteral("user-trash"), QStringLiteral("Trash Is Empty"),
                QStringLiteral("Notes you move to the Trash wait here until you empty it.")};
    return {QStringLiteral("text-x-generic"), QStringLiteral("No Notes"),
            QStringLiteral("Press %1 to write something.").arg(newNoteShortcut)};
}

Placeholder Placeholder::noNoteSelected(const QString& newNoteShortcut) {
    return {QStringLiteral("text-x-generic"), QStringLiteral("No Note Selected"),
            QStringLiteral("Pick a note or press %1.").arg(newNoteShortcut)};
}

} // namespace kelp
