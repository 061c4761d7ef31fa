/*
 * Builds Qt menus from NoteMenu items. fill turns each item into a separator or an action, gives
 * the action a fixed object name and a "destructive" property, and wires its trigger to
 * NoteMenu::perform on the store. make creates the empty menu that a caller then fills, and
 * defaultShowInNotes supplies the callback that perform uses to open a note in the notes service.
 */
#include "notemenus.h"

#include "sync/applenotes.h"

namespace kelp::NoteMenus {

QString objectName(NoteAction action) {
    switch (action) {
    case NoteAction::togglePin:
        return QStringLiteral("noteTogglePin");
    case NoteAction::toggleArchive:
        return QStringLiteral("noteToggleArchive");
    case NoteAction::duplicate:
        return QStringLiteral("noteDuplicate");
    case NoteAction::openInAppleNotes:
        return QStringLiteral("noteOpenInNotesService");
    case NoteAction::trash:
        return QStringLiteral("noteMoveToTrash");
    case NoteAction::restore:
        return QStringLiteral("noteRestore");
    case NoteAction::deletePermanently:
        return QStringLiteral("noteDeletePermanently");
    case NoteAction::copyMarkdown:
        return QStringLiteral("noteCopyMarkdown");
    case NoteAction::exportMarkdown:
        return QStringLiteral("noteExportMarkdown");
    }
    // Reached only for a value outside the listed enumerators, which gets an empty name.
    return {};
}

void fill(QMenu& menu, NoteStore& store, const QString& id, const QList<NoteMenu::Item>& items,
          const NoteMenu::ShowInNotes& showInNotes) {
    for (const NoteMenu::Item& item : items) {
        if (item.isSeparator()) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(item.title);
        action->setObjectName(objectName(item.action));
        action->setProperty("destructive", item.destructive);
        // The action is copied out of the item so the lambda does not depend on the caller's list
        // living on.
        const NoteAction what = item.action;
        // The store is captured by reference and must outlive the menu, while id and showInNotes
        // are copied. Passing &menu as context ends the connection when the menu is destroyed.
        QObject::connect(action, &QAction::triggered, &menu, [&store, id, what, showInNotes] {
            NoteMenu::perform(store, id, what, showInNotes);
        });
    }
}

std::unique_ptr<QMenu> make(QWidget* parent) {
    auto menu = std::make_unique<QMenu>(parent);
    menu->setAttribute(Qt::WA_WindowPropagation);
    return menu;
}

NoteMenu::ShowInNotes defaultShowInNotes() {
    return [](const QString& appleID) { AppleNotes::show(appleID); };
}

} // namespace kelp::NoteMenus
