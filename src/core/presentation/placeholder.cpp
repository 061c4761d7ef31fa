#include "placeholder.h"

#include <QCoreApplication>

namespace kelp {

Placeholder Placeholder::emptyNoteList(const QString& searchText, const QString& newNoteShortcut) {
    if (!searchText.isEmpty())
        return {QStringLiteral("edit-find"), QCoreApplication::translate("kelp::Placeholder", "No Results"),
                QCoreApplication::translate("kelp::Placeholder", "Try a different search.")};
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
