#pragma once

#include "presentation/notemenu.h"

#include <QMenu>

#include <memory>

namespace kelp {

class NoteStore;

// Qt menus for the note menu: one action per item, separators kept, destructive items marked by the
// "destructive" property; choosing one carries it out on the store.
namespace NoteMenus {

// The object name of the action for this item, the same in every language ("noteMoveToTrash").
QString objectName(NoteAction action);

void fill(QMenu& menu, NoteStore& store, const QString& id, const QList<NoteMenu::Item>& items,
          const NoteMenu::ShowInNotes& showInNotes);

// A menu that takes its palette and font from `parent`'s window (a theme's dark palette too).
std::unique_ptr<QMenu> make(QWidget* parent);

// Opens a note in the notes service.
NoteMenu::ShowInNotes defaultShowInNotes();

} // namespace NoteMenus
} // namespace kelp
