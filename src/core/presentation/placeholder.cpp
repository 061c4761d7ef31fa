#include "placeholder.h"

namespace kelp {

Placeholder Placeholder::emptyNoteList(const QString& searchText, const QString& newNoteShortcut) {
    if (!searchText.isEmpty())
        return {QStringLiteral("edit-find"), QStringLiteral("No Results"),
                QStringLiteral("Try a different search.")};
    return {QStringLiteral("text-x-generic"), QStringLiteral("No Notes"),
            QStringLiteral("Press %1 to write something.").arg(newNoteShortcut)};
}

Placeholder Placeholder::noNoteSelected(const QString& newNoteShortcut) {
    return {QStringLiteral("text-x-generic"), QStringLiteral("No Note Selected"),
            QStringLiteral("Pick a note or press %1.").arg(newNoteShortcut)};
}

} // namespace kelp
