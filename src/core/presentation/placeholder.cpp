/*
 * Chooses the symbol, title and description for an empty note list or an empty editor pane. All
 * texts are translated in the "kelp::Placeholder" context, and the caller's shortcut text replaces
 * %1 where a description names it.
 */
#include "placeholder.h"

#include <QCoreApplication>

namespace kelp {

Placeholder Placeholder::emptyNoteList(const QString& searchText, const QString& newNoteShortcut,
                                       bool inTrash) {
    // A search takes precedence over the Trash: a search with no hits inside the Trash still shows
    // "No Results".
    if (!searchText.isEmpty())
        return {QStringLiteral("edit-find"), QCoreApplication::translate("kelp::Placeholder", "No Results"),
                QCoreApplication::translate("kelp::Placeholder", "Try a different search.")};
    // A new note never lands in the Trash, so the Trash does not invite one.
    if (inTrash)
        return {QStringLiteral("user-trash"), QCoreApplication::translate("kelp::Placeholder", "Trash Is Empty"),
                QCoreApplication::translate("kelp::Placeholder",
                                            "Notes you move to the Trash wait here until you empty it.")};
    // Any list other than the Trash, when not searching, invites a new note with the given
    // shortcut.
    return {QStringLiteral("text-x-generic"), QCoreApplication::translate("kelp::Placeholder", "No Notes"),
            QCoreApplication::translate("kelp::Placeholder", "Press %1 to write something.")
                .arg(newNoteShortcut)};
}

Placeholder Placeholder::noNoteSelected(const QString& newNoteShortcut) {
    return {
        QStringLiteral("text-x-generic"),
        QCoreApplication::translate("kelp::Placeholder", "No Note Selected"),
        QCoreApplication::translate("kelp::Placeholder", "Pick a note or press %1.").arg(newNoteShortcut)};
}

} // namespace kelp
